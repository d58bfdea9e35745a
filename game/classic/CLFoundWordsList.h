#pragma once
// The compact list of the words found in the level in play, one tap away from the points
// pill: target, rare and bonus words, each group in the order found, every word with its
// points. A tap anywhere on the open list closes it; it changes nothing in the level.
//
//   Target words
//   CAT +10   DOG +10
//   Rare words
//   TOGA +20
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicLevel.h"

namespace game {

class CLFoundWordsList : public engine::Component {
  public:
    static constexpr const char* kTitle = "Words found";
    static constexpr const char* kNoneYet = "No words found yet.";
    static constexpr const char* kCloseHint = "Tap anywhere to go back";
    static constexpr const char* kTargetHeading = "Target words";
    static constexpr const char* kRareHeading = "Rare words";
    static constexpr const char* kBonusHeading = "Bonus words";

    // The label that holds the list (assigned by the scene builder).
    engine::Ref<engine::ui::Text> listText;

    // Fills the list and shows it in front of the level.
    void show(const std::vector<classic::FoundWord>& found);
    // Hides it again (its tap).
    void hide();
    bool isShown() const;

    // The text of the list: a bold heading per kind that has words, then its words with
    // their points, three to a line.
    static std::string describe(const std::vector<classic::FoundWord>& found);
};

}  // namespace game

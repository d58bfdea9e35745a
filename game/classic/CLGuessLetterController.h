#pragma once
// The guess row of a classic level: six slots that fill from the first one as rack keys
// are pressed. An empty slot shows "_".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class CLGuessLetterController : public engine::Component {
  public:
    // The text shown by an empty slot.
    static constexpr const char* kEmpty = "_";
    // One label per slot, in slot order; six slots, bound in the scene.
    std::vector<engine::Ref<engine::ui::Text>> letters =
        std::vector<engine::Ref<engine::ui::Text>>(6);

    // Writes `letter` into the first empty slot; a full row drops it.
    void Add(const std::string& letter);
    // Adds the rack letter Globals.classic_letters[letterid].
    void letterClicked(int letterid);
    // The letters of the filled slots, in slot order ("" for an empty row).
    std::string GetWord() const;
    // Empties every slot.
    void clear();
};

}  // namespace game

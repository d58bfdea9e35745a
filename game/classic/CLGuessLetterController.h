#pragma once
// The guess row of a classic level: six slots that fill from the first one as rack keys
// are pressed. The row keeps the guess as a string, one rack letter per slot; the slot
// labels only show it, and an empty slot shows "_".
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

    // Writes `letter` into the first empty slot; a full row (or an empty letter) drops it.
    void Add(const std::string& letter);
    // Adds the rack letter Globals.classic_letters[letterid].
    void letterClicked(int letterid);
    // The letters of the filled slots, in slot order ("" for an empty row).
    std::string GetWord() const { return word_; }
    // Empties every slot.
    void clear();

    // The letters placed, one per filled slot.
    const std::vector<std::string>& placed() const { return placed_; }

  private:
    // Shows the guess on the slot labels.
    void mirror();
    std::vector<std::string> placed_;
    std::string word_;
};

}  // namespace game

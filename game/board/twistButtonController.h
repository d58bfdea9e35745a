#pragma once
// The twist (turn) button of the board. Its press disables it, plays the turn sound and
// turns the board; the board makes it interactable again when the turn has finished, so a
// second turn cannot start while one runs.
#include "engine/core/Component.h"

namespace game {

class twistButtonController : public engine::Component {
  public:
    // Makes the button on this object non-interactable.
    void disable();
    // Plays the clip `rotate` when a sound player exists.
    void playSound();
};

}  // namespace game

#pragma once
// The board of the six-letter ring: turns by 60 degrees on request while its letters stay
// upright, and gives the rotate control (tag "tg_twist") back when the turn ends.
#include "engine/core/Component.h"

namespace game {

class CLbordController : public engine::Component {
  public:
    // Turns the ring by 60 degrees in 0.5 s; the letters turn back at the same time.
    void rotate();
    // Every ring letter (tag "tg_letter") turns to upright in 0.5 s.
    void rotateLetters();
    // Makes the rotate control interactable again.
    void enableButton();
};

}  // namespace game

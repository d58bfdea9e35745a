#pragma once
// A button that pulses to draw the eye: 2 s after animate() it grows to 1.1 over 1 s
// (out-bounce), then back() shrinks it to 1 over 0.5 s and starts the next pulse, a 3.5 s
// cycle that lasts as long as the object. The scene calls animate() once.
#include "engine/core/Component.h"

namespace game {

class nextBtnController : public engine::Component {
  public:
    void animate();
    void back();
};

}  // namespace game

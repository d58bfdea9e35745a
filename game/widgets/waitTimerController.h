#pragma once
// A panel that slides to its waiting place: show() moves its local y to 600 in 1 s (default
// easing). Nothing happens when it starts.
#include "engine/core/Component.h"

namespace game {

class waitTimerController : public engine::Component {
  public:
    static constexpr float kWaitY = 600.0f;
    void show();
};

}  // namespace game

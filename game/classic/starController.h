#pragma once
// The reward star of the contest guess row: it starts at the guess row (the object named
// "Guess"), flies to the score counter (tag "tg_points"), shrinks away there and destroys
// itself; it spins while it flies.
#include "engine/core/Component.h"

namespace game {

class starController : public engine::Component {
  public:
    void start() override;
    void update() override;
    // Destroys the star.
    void onTweenComplete();
};

}  // namespace game

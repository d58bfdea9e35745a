#pragma once
// The reward star of a revealed grid cell: 0.1 s after it is created it flies to the score
// counter (tag "tg_points") and destroys itself there; it spins while it flies.
#include "engine/core/Component.h"

namespace game {

class CLStarController : public engine::Component {
  public:
    void awake() override;
    void update() override;
    // Starts the flight.
    void toDestination();
    // Destroys the star.
    void onTweenComplete();
};

}  // namespace game

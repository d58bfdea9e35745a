#pragma once
// A reward coin: 0.1 s after it is created it flies to the coin
// counter (tag "tg_coins") and destroys itself there; it spins while it flies.
#include "engine/core/Component.h"

namespace game {

class CLCoinAnimationController : public engine::Component {
  public:
    void awake() override;
    void update() override;
    // Starts the flight.
    void toDestination();
    // Destroys the coin.
    void onTweenComplete();
};

}  // namespace game

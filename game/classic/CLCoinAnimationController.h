#pragma once
// A reward coin: 0.1 s after it is created it flies to the coin counter (tag "tg_coins") in
// two moves of 0.50 to 0.99 s each and destroys itself there; it spins while it flies.
#include "game/classic/RewardFlight.h"

namespace game {

class CLCoinAnimationController : public classic::RewardFlight {
  public:
    CLCoinAnimationController() : RewardFlight("tg_coins", {50, 100, 100.0}) {}
};

}  // namespace game

#pragma once
// The reward star of a revealed grid cell: 0.1 s after it is created it flies to the score
// counter (tag "tg_points") in two moves of 0.5 to 0.9 s each and destroys itself there; it
// spins while it flies.
#include "game/classic/RewardFlight.h"

namespace game {

class CLStarController : public classic::RewardFlight {
  public:
    CLStarController() : RewardFlight("tg_points", {5, 10, 10.0}) {}
};

}  // namespace game

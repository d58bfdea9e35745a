/*
 * Turns phase lengths counted from the cycle's start into times counted from the scene's start, by
 * taking off the elapsed time.
 */
#include "game/contest/ContestClock.h"

#include <algorithm>

namespace game::contest {

ContestClock::ContestClock(int conquestMs, int scoreMs, int rankMs, int elapsedMs)
    : conquest_(std::max(conquestMs, 0)),
      score_(std::max(scoreMs, 0)),
      rank_(std::max(rankMs, 0)),
      elapsed_(std::max(elapsedMs, 0)) {
    // With conquest 90000 and elapsed 12500, 77500 ms are left and play lasts 77 s; the remaining
    // half second falls to the score phase.
    playSeconds_ = static_cast<int>(std::max<std::int64_t>(conquest_ - elapsed_, 0) / 1000);
}

double ContestClock::msFromStart(std::int64_t cycleMs) const {
    return static_cast<double>(std::max<std::int64_t>(cycleMs - elapsed_, 0)) / 1000.0;
}

ContestPhase ContestClock::phaseAt(double seconds) const {
    if (seconds < playEnd()) return ContestPhase::Play;
    if (seconds < rankBegin()) return ContestPhase::Score;
    if (seconds < cycleEnd()) return ContestPhase::Rank;
    return ContestPhase::Over;
}

}  // namespace game::contest

#pragma once
// The clock of one contest cycle as the player's scene sees it. The join answer gives the
// phase lengths (play, score, rank) and how far into the cycle the server was; counted from
// the moment the scene starts, the clock says which phase runs and when each one ends.
//
// The play phase is shown as whole seconds, (conquest - elapsed) / 1000 with the fraction
// dropped, and ends for the player when that countdown runs out: never after the server's own
// end, so the last words still reach it while it takes them.
#include <cstdint>

namespace game::contest {

enum class ContestPhase { Play, Score, Rank, Over };

class ContestClock {
  public:
    ContestClock() = default;
    // Times in milliseconds, as the join answer gives them. Negative values are read as 0
    // (a checked answer has none); an elapsed time past the play phase leaves no play time.
    ContestClock(int conquestMs, int scoreMs, int rankMs, int elapsedMs);

    // Whole seconds of play left at the start.
    int playSeconds() const { return playSeconds_; }
    // Seconds from the start until the score phase, the rank phase and the next cycle begin.
    double playEnd() const { return static_cast<double>(playSeconds_); }
    double rankBegin() const { return msFromStart(conquest_ + score_); }
    double cycleEnd() const { return msFromStart(conquest_ + score_ + rank_); }

    // The phase `seconds` after the start.
    ContestPhase phaseAt(double seconds) const;

  private:
    double msFromStart(std::int64_t cycleMs) const;

    std::int64_t conquest_ = 0, score_ = 0, rank_ = 0, elapsed_ = 0;
    int playSeconds_ = 0;
};

}  // namespace game::contest

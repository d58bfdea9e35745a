#pragma once
// The contest: timed cycles on one board shared by every player.
//
// Time is cut into cycles of conquest + score + rank milliseconds, counted from the epoch of
// the clock (cycle n begins at n * length), so a restarted server finds the cycle it was in
// and the board of that cycle again. A cycle is
//   "RUNNING"  the play phase: /join hands out the board, /score_submit takes words;
//   "SCORE"    the score phase: nothing more is taken; the cycle's results are final;
//   "RANK"     the rank phase: the ranking of the cycle is shown.
// Each cycle takes its board from a pool of boards made from the server's seed, so boards
// come back and a board keeps its record (the best score ever made on it), which /join
// reports as the score to beat.
//
// When a play phase has ended the cycle is closed (once): huntercount for the player who
// found the keyword first, mastercount for the winner (best score, earliest to reach it),
// legendcount for every player who found every shown word (extra words are not needed),
// boardrecordcount for the winner when the score beats the board's record, and every
// player's score added to the contest points.
// Closing is background work, never done inside a request: the contest's closer thread
// closes each cycle as its play phase ends (and, at start-up, the cycles a stopped server
// left open), holding none of the contest's locks while the store closes it. No request
// waits for it; what a request reads meanwhile is the state before the close. Several server
// processes on one PostgreSQL store each run a closer; the first to claim a cycle's row
// closes it and the others find it closed.
//
// Thread safety: one mutex serialises the requests' use of the current cycle (it is taken
// before the store's); the closer takes it only for moments, never across a store call that
// closes a cycle.
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "protocol/Records.h"
#include "server/hex/BoardGenerator.h"
#include "server/store/GameStore.h"

namespace server::http {

// Milliseconds since the Unix epoch (or any fixed origin the tests choose).
using Clock = std::function<std::int64_t()>;
std::int64_t systemClockMs();

// A seed for the n-th item of a stream derived from the server's seed (splitmix64 mixing).
std::uint64_t deriveSeed(std::uint64_t seed, std::uint64_t stream, std::uint64_t n);

inline constexpr int kServerVersion = 1;
inline constexpr int kMaxRankRows = 50;
inline constexpr std::size_t kMaxSubmittedWords = 1000;
inline constexpr std::int64_t kMaxPhaseMs = 24LL * 60 * 60 * 1000;

struct ContestTimes {
    std::int64_t conquestMs = 120000;
    std::int64_t scoreMs = 20000;
    std::int64_t rankMs = 20000;
    std::int64_t lengthMs() const { return conquestMs + scoreMs + rankMs; }
};

// True when the play phase is 1 s to 24 h and the other two 0 to 24 h each.
bool validTimes(const ContestTimes& times);

enum class Phase { Running, Score, Rank };
// "RUNNING", "SCORE", "RANK".
const char* phaseName(Phase phase);

class Contest {
  public:
    // Keeps references to the store and the generator, which must outlive the contest.
    Contest(store::GameStore& store, const hex::BoardGenerator& generator, std::uint64_t seed,
            ContestTimes times, int boardPool, Clock clock);

    // The "/join" answer: the board while the play phase runs, else only the times. Nothing
    // on a store failure (logged).
    std::optional<protocol::JoinResponse> join();
    // The "/state" answer (needs no board and stores nothing).
    protocol::StateResponse state();

    enum class SubmitOutcome { Accepted, OutsidePlay, Failed };
    struct Submitted {
        SubmitOutcome outcome = SubmitOutcome::Failed;
        protocol::ScoreSubmitResponse answer;
        std::size_t added = 0;   // new valid words taken
        std::int64_t score = 0;  // the player's score in the cycle after the submission
    };
    // Takes the words of a player found in the running cycle: words of the board (shown or
    // extra) not yet recorded for the player count, scored by their letter points; other
    // words (not on the board, repeats) are ignored, case does not matter. `ensurePlayer` is called
    // before the first word of the player is stored and must make sure the player exists (false:
    // fail).
    Submitted submit(std::string_view playerId, const std::vector<std::string>& words,
                     const std::function<bool()>& ensurePlayer);

    // The current cycle's ranking, best first (at most kMaxRankRows rows). `playerId` sees
    // its own id in its row; other rows carry public ids.
    std::optional<protocol::GameRankResponse> gameRank(std::string_view playerId);

    ~Contest();
    Contest(const Contest&) = delete;
    Contest& operator=(const Contest&) = delete;

    // Asks the closer to look for cycles to close now (after a request saw a play phase end,
    // or the clock was moved); returns at once.
    void closeDueCycles();
    // Closes every cycle whose play phase has ended, on the calling thread: the closer's own
    // work, also called by tests that move the clock by hand. Waits for a close the closer is
    // running. False on a store failure (the closer tries again).
    bool closeNow();

    const ContestTimes& times() const { return times_; }

    // Tells `observer` the seconds each cycle's close takes from now on (the operators'
    // figures). Safe while the closer runs.
    void observeCloses(std::function<void(double seconds)> observer);

  private:
    std::function<void(double seconds)> onCycleClosed_;  // under closeMutex_
    struct Current {
        store::Cycle cycle;
        hex::Board board;
        std::unordered_set<std::string> shown;  // the board's shown words
        std::unordered_set<std::string> words;  // every word it takes: shown and extra
        bool hasBest = false;
        std::int64_t bestScore = 0;
        std::string bestName;
    };
    struct Moment {
        std::int64_t startMs = 0;
        std::int64_t elapsedMs = 0;
        Phase phase = Phase::Running;
        std::int64_t index = 0;
    };

    Moment moment() const { return momentAt(clock_()); }
    Moment momentAt(std::int64_t nowMs) const;
    // Makes `current_` the cycle of `m`, loading or creating it. False on a failure.
    bool enter(const Moment& m);
    // The shown words of the board with these letters.
    std::unordered_set<std::string> shownWordsOf(std::int64_t cycleId, const std::string& letters);
    void closerLoop();
    // The best score a cycle has seen: the board's record or the cycle's best in the store
    // (where other server processes write theirs too).
    struct Best {
        bool has = false;
        std::int64_t score = 0;
        std::string name;
    };
    // Nothing on a store failure.
    std::optional<Best> storedBest(std::int64_t cycleId, const std::string& letters);
    // Raises `c`'s best score to `best`.
    static void raise(Current& c, const Best& best);
    // Raises `c`'s best score to the stored one. False on a store failure.
    bool readBest(Current& c);
    const hex::Board& poolBoard(std::int64_t cycleIndex);
    std::optional<hex::Board> boardOf(const std::string& letters);
    void fillTimes(protocol::JoinResponse& r, const Moment& m) const;

    std::mutex mutex_;
    store::GameStore& store_;
    const hex::BoardGenerator& generator_;
    std::uint64_t seed_;
    ContestTimes times_;
    int boardPool_;
    Clock clock_;
    std::map<int, hex::Board> pool_;
    std::optional<Current> current_;

    // The closer. closeMutex_ lets one close run at a time; closedThrough_ (guarded by it) is
    // the end of the last play phase whose cycles are all closed, so a look at a time with
    // nothing new to close costs no store call.
    std::mutex closeMutex_;
    std::int64_t closedThrough_ = INT64_MIN;
    std::mutex closerMutex_;
    std::condition_variable closerWake_;
    bool closerAsked_ = false;  // guarded by closerMutex_
    bool stopping_ = false;     // guarded by closerMutex_
    std::thread closer_;
};

}  // namespace server::http

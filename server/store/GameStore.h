#pragma once
// The game server's store: everything players share (players, coins, names, classic results
// and the last game issued, contest cycles and results, board records, badge counters). Two
// implementations stand behind this interface:
// - SqliteStore (SqliteStore.h, GameStore::open): one SQLite file in the data folder, for one
//   server process; the embedded default.
// - PgStore (PgStore.h, GameStore::openPostgres): a PostgreSQL database that several server
//   processes share.
// Both give the same answers to the same calls: the operations are written once (SqlStore.h)
// against a small SQL layer (Sql.h) that each implements.
//
// Tables (the same in both):
//   meta             key/value settings of the server (schema version, seed, counters)
//   players          id, public id, nickname, coins, the four badge counters, the
//                    SHA-256 digest of the player's secret (see Secret.h) and whether a
//                    request has carried that secret yet
//   classic_results  best game score, accumulated total and game count per player
//   classic_issued   the last classic game issued to each player, with its maximum score
//   contest_cycles   every contest cycle that was played: start, lengths, board letters
//   contest_results  a player's words and score in one cycle
//   board_records    the best score ever made on each board (by its letters)
//   contest_points   points over all contests per player
//
// Thread safety: every operation may be called from any thread at any time.
//
// Errors: every database failure writes one error line and is reported as Status::Failed (or
// nullopt); a failed write changes nothing (transactions roll back). Nothing throws. A store
// that does not answer fails the call within a few seconds: SQLite waits at most 3 s for a
// lock another process holds; PostgreSQL connections have a connect timeout, a statement
// timeout and TCP keepalives (PgStore.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace server::store {

// 1: the first schema; 2: players.secret_digest and secret_confirmed. An older file is upgraded in
// place when it is opened; a newer one is refused.
inline constexpr int kSchemaVersion = 2;
inline constexpr const char* kDatabaseFileName = "lexitorn-server.sqlite";

enum class Status { Ok, NotFound, Failed };

// A value with the status of the lookup that produced it.
template <class T>
struct Found {
    Status status = Status::Failed;
    T value{};
    explicit operator bool() const { return status == Status::Ok; }
};

struct Player {
    std::string id;        // the id the device generated; its credential, never shown to others
    std::string publicId;  // a random id that stands for the player in rankings
    std::string nickname;
    std::int64_t coins = 0;
    int huntercount = 0;
    int mastercount = 0;
    int legendcount = 0;
    int boardrecordcount = 0;
};

// The credential of a player: the digest of their secret (empty: none issued yet) and
// whether a request has carried the secret since it was issued.
struct PlayerSecret {
    std::string digest;
    bool confirmed = false;
};

enum class Created { Created, Exists, Failed };

// A row of a ranking: the player and the score that ranks them.
struct RankRow {
    std::string id;
    std::string publicId;
    std::string nickname;
    std::int64_t score = 0;
};

// A player's place in a ranking: rank 0 means not ranked (no score yet).
struct Standing {
    int rank = 0;
    std::int64_t points = 0;
};

struct IssuedGame {
    std::int64_t gameNumber = 0;
    std::int64_t maxScore = 0;
    bool submitted = false;
};

enum class ClassicSubmit {
    Recorded,          // best, total and game count updated
    UnknownPlayer,     // no such player
    NoGame,            // no classic game was issued to the player
    AlreadySubmitted,  // the last issued game already has its score
    OverMaximum,       // more points than the issued game allows
    Failed,            // store error
};

struct Cycle {
    std::int64_t id = 0;
    std::int64_t startMs = 0;     // when the cycle began, ms since the epoch of the clock
    std::int64_t lengthMs = 0;    // play + score + rank phases
    std::int64_t conquestMs = 0;  // the play phase
    std::string letters;          // the 19 board letters
    bool finalized = false;       // badges and points of the cycle have been given
};

// A word found in a contest and its points.
struct ScoredWord {
    std::string word;
    int points = 0;
};

// A player's result in one cycle after a submission.
struct ContestEntry {
    std::int64_t score = 0;
    std::size_t wordCount = 0;
    std::size_t added = 0;  // words this submission added
};

struct BoardRecord {
    std::int64_t score = 0;
    std::string playerId;
    std::string nickname;
};

// What closing a cycle gave. Empty ids where nobody qualified.
struct CycleSummary {
    std::string hunter;                // first to find the keyword: huntercount
    std::string master;                // the winner (best score, earliest to reach it): mastercount
    std::vector<std::string> legends;  // found every word: legendcount
    bool boardRecord = false;          // the winner beat the board's record: boardrecordcount
    std::int64_t winnerScore = 0;
    std::size_t players = 0;
};

// What a player has played, for their statistics.
struct PlayerStatistics {
    // Contest cycles the player found a word in; won: those they ended first in (best score,
    // earliest to reach it) once the cycle closed.
    std::int64_t contestPlayed = 0, contestWon = 0, contestBest = 0, contestTotal = 0;
    // Classic games with a recorded score.
    std::int64_t classicPlayed = 0, classicBest = 0, classicTotal = 0;
    // The words of each contest result, as stored: joined by ",".
    std::vector<std::string> contestWordLists;
    // The last scores, oldest first: contest cycles by start, classic games by number.
    std::vector<std::int64_t> recentContestScores, recentClassicScores;
};

class GameStore {
  public:
    // Opens the store in `folder` (created when missing); only a missing file makes a new
    // database. Logs one error line and returns nullptr when the folder or the file cannot be
    // used: a file that is empty, not a database or damaged (SQLite's quick check), or made
    // by a newer server (schema version above kSchemaVersion). The line names the file and
    // says to move it aside to start anew.
    static std::unique_ptr<GameStore> open(const std::filesystem::path& folder);
    // Connects to the PostgreSQL database of `connection` (a libpq connection string) with a
    // pool of `connections` connections, creating or upgrading the schema. Logs one error
    // line and returns nullptr when it cannot connect or the schema is newer than this
    // server's. See PgStore.h.
    static std::unique_ptr<GameStore> openPostgres(const std::string& connection,
                                                   int connections = 8);
    virtual ~GameStore() = default;
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

  protected:
    GameStore() = default;

  public:
    // Whether the store answers everything at full speed: false while the SQLite store still
    // builds its rank indexes after open (ranks are counted from the tables meanwhile).
    virtual bool ready() const { return true; }
    // Whether reads may be asked for inside a NoWaitScope (NoWait.h): true where they wait
    // for no lock and no other thread (the SQLite store in WAL mode, once its indexes are
    // built); a PostgreSQL read waits for the database server.
    virtual bool readsWithoutWaiting() const { return false; }

    // --- meta -----------------------------------------------------------------------------
    virtual Found<std::string> meta(std::string_view key) = 0;
    virtual Status setMeta(std::string_view key, std::string_view value) = 0;
    // Stores `value` under `key` unless the key holds a value already, and returns the value
    // stored: of several servers starting at once on one store, all get the first one's.
    virtual Found<std::string> keepMeta(std::string_view key, std::string_view value) = 0;
    // Adds one to the integer counter `key` (0 when absent) and returns the new value.
    virtual std::optional<std::int64_t> nextCounter(std::string_view key) = 0;

    // --- players --------------------------------------------------------------------------
    // Creates the player with 0 coins and counters and, when `secretDigest` is given, that
    // digest stored and confirmed; an existing id is left as it is (Exists).
    virtual Created createPlayer(std::string_view id, std::string_view nickname,
                                 std::string_view secretDigest = {}) = 0;
    virtual Found<Player> player(std::string_view id) = 0;
    virtual Status setNickname(std::string_view id, std::string_view nickname) = 0;
    virtual Status setCoins(std::string_view id, std::int64_t coins) = 0;
    // The player's secret as stored (an empty digest for a player who has none yet).
    virtual Found<PlayerSecret> playerSecret(std::string_view id) = 0;
    // Binds the secret with this digest to a player who has none stored (a player from
    // before secrets), stored confirmed. NotFound for an unknown player and for one who has
    // any digest already: a stored digest is never replaced.
    virtual Status setSecretDigest(std::string_view id, std::string_view digest) = 0;
    // Marks the player's secret as carried by a request (confirmed) when its digest is still
    // `digest`. NotFound when it is not, or is confirmed already.
    virtual Status confirmSecret(std::string_view id, std::string_view digest) = 0;

    // --- classic --------------------------------------------------------------------------
    // Records `gameNumber` (allocate one with nextCounter) as the player's last issued game;
    // a new game replaces the previous one, submitted or not.
    virtual Status issueClassicGame(std::string_view id, std::int64_t gameNumber,
                                    std::int64_t maxScore) = 0;
    virtual Found<IssuedGame> lastClassicGame(std::string_view id) = 0;
    // Checks `score` against the last issued game and records it (best, total, count) in one
    // transaction; anything but Recorded changes nothing.
    virtual ClassicSubmit submitClassicScore(std::string_view id, std::int64_t score) = 0;
    // Players by best game score, highest first (ties: who reached it first).
    virtual std::optional<std::vector<RankRow>> classicTop(int limit) = 0;
    // Rank by best game score; points = the accumulated total.
    virtual Found<Standing> classicStanding(std::string_view id) = 0;

    // --- contest --------------------------------------------------------------------------
    // The cycle that began at `startMs` with these lengths, created with `letters` when it is
    // not stored yet (a stored cycle keeps its own letters).
    virtual std::optional<Cycle> cycle(std::int64_t startMs, std::int64_t lengthMs,
                                       std::int64_t conquestMs, std::string_view letters) = 0;
    // Cycles not finalized whose play phase ended at or before `nowMs`.
    virtual std::optional<std::vector<Cycle>> cyclesToFinalize(std::int64_t nowMs) = 0;
    // Adds the words that the player's result of the cycle does not hold yet (each word
    // scored with its points) in one transaction. The player must exist; a finalized cycle
    // takes nothing (NotFound). A submission that adds no word writes nothing.
    virtual Found<ContestEntry> addContestWords(std::int64_t cycleId, std::string_view id,
                                                const std::vector<ScoredWord>& words,
                                                std::string_view keyword) = 0;
    // The words the player has found in the cycle, in the order found.
    virtual std::optional<std::vector<std::string>> contestWords(std::int64_t cycleId,
                                                                 std::string_view id) = 0;
    // The cycle's ranking: score, highest first; ties: who reached the score first.
    virtual std::optional<std::vector<RankRow>> cycleRanking(std::int64_t cycleId, int limit) = 0;
    // The best result of the cycle so far (NotFound when nobody scored).
    virtual Found<BoardRecord> cycleBest(std::int64_t cycleId) = 0;
    // The best score made on a board in finalized cycles (NotFound when none).
    virtual Found<BoardRecord> boardRecord(std::string_view letters) = 0;
    // Gives the badges and contest points of a cycle and marks it finalized, in one
    // transaction; a cycle already finalized gives nothing again (NotFound).
    // `boardWordCount` is the number of words on the board (for legendcount); with
    // `shownWords`, only a player's words among them count towards it (words a board accepts
    // without showing them are not needed to find every word).
    virtual Found<CycleSummary> finalizeCycle(
        std::int64_t cycleId, std::size_t boardWordCount,
        const std::unordered_set<std::string>* shownWords = nullptr) = 0;
    // Players by contest points, highest first (ties: who reached them first).
    virtual std::optional<std::vector<RankRow>> contestTop(int limit) = 0;
    virtual Found<Standing> contestStanding(std::string_view id) = 0;

    // --- statistics -----------------------------------------------------------------------
    // The player's statistics with at most `recent` of the last scores of each mode; a player
    // who has played nothing gets zeros and empty lists. NotFound for an unknown player.
    virtual Found<PlayerStatistics> statistics(std::string_view id, int recent) = 0;
};

}  // namespace server::store

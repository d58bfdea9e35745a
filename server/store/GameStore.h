#pragma once
// The game server's store: one SQLite file in the data folder, opened in WAL mode with
// foreign keys on; the schema is created on open, so a fresh folder works and a restart
// keeps everything.
//
// Tables:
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
// The two rankings of players (classic best score, contest points) are also kept in memory
// (RankIndex), loaded on open and updated with each write, so a rank costs O(log n).
//
// Thread safety: the server answers from a pool of threads. The store keeps ONE connection
// and serialises every public operation with one mutex. SQLite allows one writer at a time
// anyway, every query here is short and indexed, and a single connection needs no busy
// retries and keeps each read-check-write sequence (the classic score check, merging a
// contest submission, closing a cycle) in one transaction that nothing can interleave with.
//
// Errors: every SQLite failure writes one error line and is reported as Status::Failed (or
// nullopt); a failed write changes nothing (transactions roll back). Nothing throws.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/store/RankIndex.h"

namespace server::store {

class Connection;
struct RankingSql;  // the queries of one ranking (GameStore.cpp)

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

class GameStore {
  public:
    // Opens or creates the store in `folder` (created when missing). Logs one error line and
    // returns nullptr when the folder or the file cannot be used, or when the file was made by
    // a newer server (schema version above kSchemaVersion).
    static std::unique_ptr<GameStore> open(const std::filesystem::path& folder);
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // --- meta -----------------------------------------------------------------------------
    Found<std::string> meta(std::string_view key);
    Status setMeta(std::string_view key, std::string_view value);
    // Adds one to the integer counter `key` (0 when absent) and returns the new value.
    std::optional<std::int64_t> nextCounter(std::string_view key);

    // --- players --------------------------------------------------------------------------
    // Creates the player with 0 coins and counters; an existing id is left as it is.
    Created createPlayer(std::string_view id, std::string_view nickname);
    Found<Player> player(std::string_view id);
    Status setNickname(std::string_view id, std::string_view nickname);
    Status setCoins(std::string_view id, std::int64_t coins);
    // The player's secret as stored (an empty digest for a player who has none yet).
    Found<PlayerSecret> playerSecret(std::string_view id);
    // Gives the player the secret with this digest, in place of one no request has carried
    // yet (its answer may never have reached the device). NotFound for an unknown player and
    // for one whose secret is confirmed (which is never replaced).
    Status setSecretDigest(std::string_view id, std::string_view digest);
    // Marks the player's secret as carried by a request (confirmed) when its digest is still
    // `digest`. NotFound when it is not, or is confirmed already.
    Status confirmSecret(std::string_view id, std::string_view digest);

    // --- classic --------------------------------------------------------------------------
    // Records `gameNumber` (allocate one with nextCounter) as the player's last issued game;
    // a new game replaces the previous one, submitted or not.
    Status issueClassicGame(std::string_view id, std::int64_t gameNumber, std::int64_t maxScore);
    Found<IssuedGame> lastClassicGame(std::string_view id);
    // Checks `score` against the last issued game and records it (best, total, count) in one
    // transaction; anything but Recorded changes nothing.
    ClassicSubmit submitClassicScore(std::string_view id, std::int64_t score);
    // Players by best game score, highest first (ties: who reached it first).
    std::optional<std::vector<RankRow>> classicTop(int limit);
    // Rank by best game score; points = the accumulated total.
    Found<Standing> classicStanding(std::string_view id);

    // --- contest --------------------------------------------------------------------------
    // The cycle that began at `startMs` with these lengths, created with `letters` when it is
    // not stored yet (a stored cycle keeps its own letters).
    std::optional<Cycle> cycle(std::int64_t startMs, std::int64_t lengthMs, std::int64_t conquestMs,
                               std::string_view letters);
    // Cycles not finalized whose play phase ended at or before `nowMs`.
    std::optional<std::vector<Cycle>> cyclesToFinalize(std::int64_t nowMs);
    // Adds the words that the player's result of the cycle does not hold yet (each word
    // scored with its points) in one transaction. The player must exist; a finalized cycle
    // takes nothing (NotFound). A submission that adds no word writes nothing.
    Found<ContestEntry> addContestWords(std::int64_t cycleId, std::string_view id,
                                        const std::vector<ScoredWord>& words,
                                        std::string_view keyword);
    // The words the player has found in the cycle, in the order found.
    std::optional<std::vector<std::string>> contestWords(std::int64_t cycleId, std::string_view id);
    // The cycle's ranking: score, highest first; ties: who reached the score first.
    std::optional<std::vector<RankRow>> cycleRanking(std::int64_t cycleId, int limit);
    // The best result of the cycle so far (NotFound when nobody scored).
    Found<BoardRecord> cycleBest(std::int64_t cycleId);
    // The best score made on a board in finalized cycles (NotFound when none).
    Found<BoardRecord> boardRecord(std::string_view letters);
    // Gives the badges and contest points of a cycle and marks it finalized, in one
    // transaction; a cycle already finalized gives nothing again (NotFound).
    // `boardWordCount` is the number of words on the board (for legendcount); with
    // `shownWords`, only a player's words among them count towards it (words a board accepts
    // without showing them are not needed to find every word).
    Found<CycleSummary> finalizeCycle(std::int64_t cycleId, std::size_t boardWordCount,
                                      const std::unordered_set<std::string>* shownWords = nullptr);
    // Players by contest points, highest first (ties: who reached them first).
    std::optional<std::vector<RankRow>> contestTop(int limit);
    Found<Standing> contestStanding(std::string_view id);

  private:
    explicit GameStore(std::unique_ptr<Connection> connection);
    bool createSchema();
    std::optional<std::int64_t> nextCounterLocked(std::string_view key);
    std::string newPublicId();
    // Loads both rank indexes from their tables.
    bool loadRanks();
    // Re-reads one player's (score, seq) into a rank index after a write.
    void refreshRank(RankIndex& index, const RankingSql& sql, const std::string& id);
    std::optional<std::vector<RankRow>> top(const RankingSql& sql, int limit);
    // The player's place, from the index (or, when it is not there, by counting the rows
    // ahead), with the points the ranking shows.
    Found<Standing> standing(const RankIndex& index, const RankingSql& sql, std::string_view id);

    std::mutex mutex_;
    std::unique_ptr<Connection> db_;
    std::mt19937_64 publicIds_;
    RankIndex classicRanks_;
    RankIndex contestRanks_;
};

}  // namespace server::store

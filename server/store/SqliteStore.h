#pragma once
// The SQLite store: one file in the data folder (kDatabaseFileName), opened in WAL mode with
// foreign keys on; the schema is created on open, so a fresh folder works and a restart
// keeps everything. Made by GameStore::open.
//
// The two rankings of players (classic best score, contest points) are also kept in memory
// (RankIndex), loaded on open and updated with each write, so a rank costs O(log n). That
// is why one file serves one process only: another process's writes would not reach the
// index (several processes share a PostgreSQL store instead, PgStore.h).
//
// Thread safety: the server answers from a pool of threads. Every write goes through ONE
// connection, serialised by one mutex: SQLite allows one writer at a time anyway, a single
// writer needs no busy retries, and each read-check-write sequence (the classic score check,
// merging a contest submission, closing a cycle) stays in one transaction that nothing can
// interleave with. The frequent reads (players, secrets, issued games, standings, the first
// rows of the rankings) run beside it on a pool of read-only connections, which WAL mode lets
// read the last committed state while the writer commits. The first rows of each ranking are
// kept as they were last read and read again only after a change that can move them; a
// classic submit that the store will refuse is told so from a read connection, without the
// writer.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <shared_mutex>

#include "server/store/GameStore.h"
#include "server/store/RankIndex.h"

namespace server::store {

class Connection;
struct RankingSql;  // the queries of one ranking (SqliteStore.cpp)

class SqliteStore final : public GameStore {
  public:
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& folder);
    ~SqliteStore() override;

    Found<std::string> meta(std::string_view key) override;
    Status setMeta(std::string_view key, std::string_view value) override;
    Found<std::string> keepMeta(std::string_view key, std::string_view value) override;
    std::optional<std::int64_t> nextCounter(std::string_view key) override;

    Created createPlayer(std::string_view id, std::string_view nickname,
                         std::string_view secretDigest = {}) override;
    Found<Player> player(std::string_view id) override;
    Status setNickname(std::string_view id, std::string_view nickname) override;
    Status setCoins(std::string_view id, std::int64_t coins) override;
    Found<PlayerSecret> playerSecret(std::string_view id) override;
    Status setSecretDigest(std::string_view id, std::string_view digest) override;
    Status confirmSecret(std::string_view id, std::string_view digest) override;

    Status issueClassicGame(std::string_view id, std::int64_t gameNumber,
                            std::int64_t maxScore) override;
    Found<IssuedGame> lastClassicGame(std::string_view id) override;
    ClassicSubmit submitClassicScore(std::string_view id, std::int64_t score) override;
    std::optional<std::vector<RankRow>> classicTop(int limit) override;
    Found<Standing> classicStanding(std::string_view id) override;

    std::optional<Cycle> cycle(std::int64_t startMs, std::int64_t lengthMs, std::int64_t conquestMs,
                               std::string_view letters) override;
    std::optional<std::vector<Cycle>> cyclesToFinalize(std::int64_t nowMs) override;
    Found<ContestEntry> addContestWords(std::int64_t cycleId, std::string_view id,
                                        const std::vector<ScoredWord>& words,
                                        std::string_view keyword) override;
    std::optional<std::vector<std::string>> contestWords(std::int64_t cycleId,
                                                         std::string_view id) override;
    std::optional<std::vector<RankRow>> cycleRanking(std::int64_t cycleId, int limit) override;
    Found<BoardRecord> cycleBest(std::int64_t cycleId) override;
    Found<BoardRecord> boardRecord(std::string_view letters) override;
    Found<CycleSummary> finalizeCycle(
        std::int64_t cycleId, std::size_t boardWordCount,
        const std::unordered_set<std::string>* shownWords = nullptr) override;
    std::optional<std::vector<RankRow>> contestTop(int limit) override;
    Found<Standing> contestStanding(std::string_view id) override;

  private:
    class Readers;  // the pool of read-only connections (SqliteStore.cpp)

    // One ranking: its queries, the place of every player, and its first rows as last read.
    struct Ranking {
        explicit Ranking(const RankingSql& queries) : sql(queries) {}
        const RankingSql& sql;
        RankIndex index;  // guarded by ranksMutex_
        std::mutex topMutex;
        // Counts the changes that may have moved the first rows; a read of them is kept only
        // when no change came while it ran.
        std::uint64_t topVersion = 0;
        std::shared_ptr<const std::vector<RankRow>> topRows;  // kCachedTopRows or all ranked
    };

    // A classic submit waiting to be written (see submitClassicScore).
    struct PendingSubmit {
        std::string_view id;
        std::int64_t score = 0;
        ClassicSubmit outcome = ClassicSubmit::Failed;
        bool done = false;  // guarded by submitsMutex_
    };

    SqliteStore(std::unique_ptr<Connection> connection, std::unique_ptr<Readers> readers);
    bool createSchema();
    std::optional<std::int64_t> nextCounterLocked(std::string_view key);
    std::string newPublicId();
    // Runs `read(Connection&)` on a read connection, or on the writer's when none can be had.
    template <class Read>
    auto read(Read&& read);
    // Writes a batch of classic submits in one transaction, setting each one's outcome (it
    // stays Failed unless refused, or written and committed).
    void recordClassicSubmits(const std::vector<PendingSubmit*>& batch);
    // Loads both rank indexes from their tables.
    bool loadRanks();
    // Re-reads one player's (score, seq) into a rank index after a write.
    void refreshRank(Ranking& ranking, const std::string& id);
    // Drops the kept first rows of the ranking (after a change that may move them).
    static void forgetTop(Ranking& ranking);
    // Whether the player is among the kept first rows of the ranking.
    bool inTop(const Ranking& ranking, const std::string& id);
    std::optional<std::vector<RankRow>> top(Ranking& ranking, int limit);
    // The player's place, from the index (or, when it is not there, by counting the rows
    // ahead), with the points the ranking shows.
    Found<Standing> standing(const Ranking& ranking, std::string_view id);

    std::mutex mutex_;  // the writer: db_ and every write
    std::unique_ptr<Connection> db_;
    std::unique_ptr<Readers> readers_;
    std::mt19937_64 publicIds_;
    // Classic submits waiting for the writer, and whether a thread is writing a batch.
    std::mutex submitsMutex_;
    std::condition_variable submitsDone_;
    std::vector<PendingSubmit*> submits_;
    bool submitting_ = false;
    std::shared_mutex ranksMutex_;  // both rank indexes
    Ranking classic_;
    Ranking contest_;
};

}  // namespace server::store

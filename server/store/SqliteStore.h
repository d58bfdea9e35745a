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
// Thread safety: the server answers from a pool of threads. The store keeps ONE connection
// and serialises every public operation with one mutex. SQLite allows one writer at a time
// anyway, every query here is short and indexed, and a single connection needs no busy
// retries and keeps each read-check-write sequence (the classic score check, merging a
// contest submission, closing a cycle) in one transaction that nothing can interleave with.
#include <mutex>
#include <random>

#include "server/store/GameStore.h"
#include "server/store/RankIndex.h"

namespace server::store {

class Connection;
struct RankingSql;  // the queries of one ranking (GameStore.cpp)

class SqliteStore final : public GameStore {
  public:
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& folder);
    ~SqliteStore() override;

    Found<std::string> meta(std::string_view key) override;
    Status setMeta(std::string_view key, std::string_view value) override;
    Found<std::string> keepMeta(std::string_view key, std::string_view value) override;
    std::optional<std::int64_t> nextCounter(std::string_view key) override;

    Created createPlayer(std::string_view id, std::string_view nickname) override;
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
    explicit SqliteStore(std::unique_ptr<Connection> connection);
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

#pragma once
// The PostgreSQL store: one database that several server processes share, so none of them
// holds anything players share (made by GameStore::openPostgres).
//
// - Connections: a pool of a few libpq connections per process; an operation takes one for
//   as long as it runs and waits (at most kPoolWaitSeconds) when all are busy. A connection
//   that broke is reset the next time it is taken.
// - One transaction per operation (READ COMMITTED). Read-check-write sequences lock what
//   they check: the classic score check locks the player's issued game, a contest
//   submission the player's result (and the cycle, shared), closing a cycle locks the
//   cycle's row FOR UPDATE, so the first process to close it gives the badges and every
//   later one finds it finalized and gives nothing. A transaction that meets a deadlock, a
//   serialisation failure or a row another one inserted first is run again from its start
//   (a few times at most).
// - Statements are parameterised only ($1, $2, ...): no value is ever part of SQL text.
// - The schema is created by the first server that connects (under an advisory lock, so
//   servers started together do not race) and versioned in meta.schema_version
//   (kPgSchemaVersion); a database of a newer server is refused.
// - Ranks come from rank_buckets(ranking, score, players): how many players stand at each
//   score, kept in the same transaction as every score change. A rank is the sum of the
//   buckets above the player's score plus the players tied with them who reached it first
//   (an index range). Its cost grows with the number of distinct scores, not of players:
//   with a million players it stays a few hundred rows of the bucket index, where counting
//   the players ahead would read up to a million index entries. The buckets change only when
//   a best score or a point total changes; they are locked in ascending score order, so two
//   transactions never wait on each other in a circle.
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "server/store/GameStore.h"

namespace server::store {

inline constexpr int kPgSchemaVersion = 1;
inline constexpr double kPoolWaitSeconds = 10;

class PgPool;      // the connections (PgStore.cpp)
class PgTx;        // one transaction on one of them
struct PgRanking;  // the queries of one ranking

class PgStore final : public GameStore {
  public:
    static std::unique_ptr<PgStore> open(const std::string& connection, int connections);
    ~PgStore() override;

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
    explicit PgStore(std::unique_ptr<PgPool> pool);
    bool createSchema();
    // Runs `work` in one transaction on a pooled connection and commits it; `failed` when a
    // statement or the commit fails (after one error line), or no connection is free.
    // `oneStatement`: `work` runs a single statement, which is a transaction of its own
    // already, so no BEGIN and COMMIT are sent (one round trip instead of three).
    template <class T, class Work>
    T transact(const char* what, T failed, Work&& work, bool oneStatement = false);
    template <class T, class Work>
    T statement(const char* what, T failed, Work&& work);
    std::string newPublicId();
    std::optional<std::vector<RankRow>> top(const PgRanking& ranking, int limit);
    Found<Standing> standing(const PgRanking& ranking, std::string_view id);

    std::unique_ptr<PgPool> pool_;
    std::mutex publicIdsMutex_;
    std::mt19937_64 publicIds_;
};

}  // namespace server::store

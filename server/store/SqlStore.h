#pragma once
// The store's operations, written once against the SQL layer (Sql.h) for both backends:
// SqliteStore and PgStore derive from this class and bring their connections, schema,
// transactions (transact) and rankings; everything a call does inside its transaction is
// here, one file per area:
//   SqlPlayers.cpp   meta values, counters, players and their secrets
//   SqlClassic.cpp   classic games issued and their scores
//   SqlContest.cpp   contest cycles and the words found in them
//   SqlCycleClose.cpp closing a cycle: badges, records, contest points
//   SqlStatistics.cpp a player's statistics
// Rankings are behind Ranking.h (IndexRanking for SQLite, BucketRanking for PostgreSQL).
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/store/GameStore.h"
#include "server/store/Ranking.h"
#include "server/store/Sql.h"

namespace server::store {

class SqlStore : public GameStore, public sql::Database {
  public:
    ~SqlStore() override;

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

    Found<PlayerStatistics> statistics(std::string_view id, int recent) override;

  protected:
    SqlStore(std::unique_ptr<Ranking> classic, std::unique_ptr<Ranking> contest);

    // Whether `score` may be recorded as the result of the player's last issued game
    // (Recorded: it may, and `game` is that game), or why not. `lock`: the issued game stays
    // locked until the transaction ends.
    static ClassicSubmit checkClassicSubmit(sql::Tx& tx, std::string_view id, std::int64_t score,
                                            IssuedGame& game, bool lock);
    // Whether `score` may be recorded for the issued `game` (Recorded), or why not.
    static ClassicSubmit judgeClassicSubmit(const IssuedGame& game, std::int64_t score);
    // The ranking's move when `score` of game `gameNumber` is recorded for a player whose
    // best so far is `bestBefore` (reached in game `seqBefore`; none: not ranked yet).
    static RankMove classicMove(std::string_view id, std::int64_t score, std::int64_t gameNumber,
                                std::optional<std::int64_t> bestBefore, std::int64_t seqBefore);
    // Records the game issued to a player inside `tx` (NotFound: no such player).
    static Status issueClassicGame(sql::Tx& tx, std::string_view id, std::int64_t gameNumber,
                                   std::int64_t maxScore);
    // Checks and records a classic score inside `tx`; anything but Recorded writes nothing.
    ClassicSubmit recordClassicSubmit(sql::Tx& tx, std::string_view id, std::int64_t score);
    // Adds `count` to the counter `key` (0 when absent) inside `tx` and returns its new value:
    // the numbers from the old value + 1 to it are the caller's.
    static std::optional<std::int64_t> nextCounterIn(sql::Tx& tx, std::string_view key,
                                                     std::int64_t count = 1);

    // The players of a batch of classic submits (anything with an `id`): the first submit of
    // each player, the later ones, and the ids of the first as a JSON array, for set-based
    // statements that take each player once.
    template <typename P>
    struct BatchPlayers {
        std::vector<P*> distinct, again;
        std::string idList;
    };
    template <typename P>
    static BatchPlayers<P> batchPlayers(const std::vector<P*>& submits) {
        BatchPlayers<P> out;
        std::unordered_set<std::string_view> players;
        for (P* p : submits) (players.insert(p->id).second ? out.distinct : out.again).push_back(p);
        std::vector<std::string> ids;
        ids.reserve(out.distinct.size());
        for (const P* p : out.distinct) ids.emplace_back(p->id);
        out.idList = sql::jsonTextArray(ids);
        return out;
    }
    // After a statement of a batch failed: the submits again in one transaction, each in a
    // savepoint of its own (`each(tx, written)` puts the ones it wrote in `written`), so that
    // one that cannot be written does not take the others with it. The written ones read as
    // recorded once committed; every other outcome is Failed.
    template <typename P, typename Each>
    void writeOneByOne(const std::vector<P*>& submits, Each&& each) {
        std::vector<P*> written;
        const bool committed = transact(sql::Access::Write, "classic scores", [&](sql::Tx& tx) {
            // The work runs again after a conflict with another transaction: from a clean slate.
            for (P* p : submits) p->outcome = ClassicSubmit::Failed;
            written.clear();
            each(tx, written);
        });
        if (!committed) {
            for (P* p : submits) p->outcome = ClassicSubmit::Failed;  // nothing was recorded
            return;
        }
        for (P* p : written) p->outcome = ClassicSubmit::Recorded;
    }

    // Each submit inside `tx` in a savepoint of its own: one whose writes fail changes
    // nothing, and the others still count. The recorded ones go to `written`; a refusal is
    // set as the submit's outcome at once (it holds whether or not the batch commits).
    template <typename P>
    void writeEach(sql::Tx& tx, const std::vector<P*>& submits, std::vector<P*>& written) {
        for (P* p : submits) {
            ClassicSubmit outcome = ClassicSubmit::Failed;
            if (!tx.savepoint([&] {
                    outcome = recordClassicSubmit(tx, p->id, p->score);
                    return outcome != ClassicSubmit::Failed;
                }))
                continue;  // stays Failed
            if (outcome == ClassicSubmit::Recorded)
                written.push_back(p);
            else
                p->outcome = outcome;
        }
    }

    Ranking& classic() { return *classic_; }
    Ranking& contest() { return *contest_; }

    // Classic submits through writer threads of the store's own (PostgreSQL; two, see
    // kClassicWriters). A submit the store will refuse is told so from one read of the last
    // committed state, without a writer; the others are queued, and a writer that is free
    // takes every submit queued and writes them in one transaction of a few set-based
    // statements (when one of them fails, each submit again in a savepoint of its own), then
    // wakes each submit's thread with its outcome: nothing is answered before it is
    // committed, and a process costs the database one commit per batch instead of one per
    // submit. The store starts the writers once it is open and stops them before its
    // connections close (the submits still queued are written first).
    void startClassicWriter();
    void stopClassicWriter();
    ClassicSubmit submitThroughWriter(std::string_view id, std::int64_t score);

  private:
    struct QueuedSubmit;  // SqlClassic.cpp
    class ClassicWriter;
    // Ends the writer (defined where ClassicWriter is, so that files that make a SqlStore
    // need not see it).
    struct ClassicWriterEnd {
        void operator()(ClassicWriter* writer) const;
    };

    // Writes a batch, setting each submit's outcome (it stays Failed unless refused, or
    // written and committed).
    void writeClassicBatch(const std::vector<QueuedSubmit*>& submits);
    // The batch in one transaction; false, with nothing written, when a statement failed.
    bool writeClassicTogether(const std::vector<QueuedSubmit*>& submits);

    std::string newPublicId();

    std::unique_ptr<Ranking> classic_;
    std::unique_ptr<Ranking> contest_;
    std::mutex publicIdsMutex_;
    std::mt19937_64 publicIds_;
    std::unique_ptr<ClassicWriter, ClassicWriterEnd> classicWriter_;
};

}  // namespace server::store

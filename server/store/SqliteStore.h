#pragma once
// The SQLite store: one file in the data folder (kDatabaseFileName), opened in WAL mode with
// foreign keys on; the schema is created on open, so a fresh folder works and a restart
// keeps everything. Made by GameStore::open. Its operations are SqlStore's; this class brings
// the connections, the schema and the transactions.
//
// The two rankings of players (classic best score, contest points) are also kept in memory
// (IndexRanking), built by a thread of the store's own after open (the store is used at once
// and ready() once they are built) and updated with each commit, so a rank costs O(log n).
// That is why one file serves one process only: another process's writes would not reach
// the index (several processes share a PostgreSQL store instead, PgStore.h).
//
// Thread safety: the server answers from a pool of threads. Every write goes through ONE
// connection, serialised by one mutex: SQLite allows one writer at a time anyway, a single
// writer needs no busy retries, and each read-check-write sequence (the classic score check,
// merging a contest submission, closing a cycle) stays in one transaction that nothing can
// interleave with. The reads run beside it on a pool of read-only connections, which WAL mode
// lets read the last committed state while the writer commits. A classic submit that the
// store will refuse is told so from a read connection, without the writer; the others, and
// the classic games issued, are queued for a writer thread of the store's own, which writes
// all that arrived while it wrote the last batch in one transaction per kind, moves the
// in-memory ranking once for the batch, and only then wakes each caller's thread with its
// outcome (nothing is answered before it is committed).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/NoWait.h"
#include "server/store/SqlStore.h"

namespace server::store {

class Connection;
class IndexRanking;

class SqliteStore final : public SqlStore {
  public:
    // `rankingRead`, when given, is called by the thread that builds the rank indexes after
    // it read each ranking's table and before that index is put to use.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& folder,
                                             std::function<void()> rankingRead = {});
    ~SqliteStore() override;

    bool ready() const override;
    bool readsWithoutWaiting() const override;

    bool transact(sql::Access access, const char* what,
                  const std::function<void(sql::Tx&)>& work) override;
    ClassicSubmit submitClassicScore(std::string_view id, std::int64_t score) override;
    // Queued for the writer thread with the classic submits: the games issued meanwhile are
    // recorded in one transaction (each in a savepoint of its own), one commit for many joins.
    Status issueClassicGame(std::string_view id, std::int64_t gameNumber,
                            std::int64_t maxScore) override;

  private:
    class Readers;    // the pool of read-only connections (SqliteStore.cpp)
    struct HeldRead;  // a NoWaitScope's read connection (SqliteStore.cpp)

    bool readWithoutWaiting(NoWaitScope& scope, const std::function<void(sql::Tx&)>& work);

    // A write waiting for the writer thread; its thread waits until `done`.
    struct Pending {
        // Whether the outcome is final, set by the writer thread; each write has its own
        // lock, so waking one thread wakes no other.
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;  // guarded by mutex
        // The next write of the same batch, which this one's thread wakes once it is awake
        // itself: the writer wakes only the first, and the wake-ups of a batch are spread
        // over the threads that waited instead of all falling on the writer's.
        std::shared_ptr<Pending> next;
    };
    // A classic submit waiting to be written (see submitClassicScore).
    struct PendingSubmit : Pending {
        std::string_view id;
        std::int64_t score = 0;
        ClassicSubmit outcome = ClassicSubmit::Failed;
    };
    // A classic game to record as issued (see issueClassicGame).
    struct PendingIssue : Pending {
        std::string_view id;
        std::int64_t gameNumber = 0;
        std::int64_t maxScore = 0;
        Status status = Status::Failed;
    };

    SqliteStore(std::unique_ptr<Connection> connection, std::unique_ptr<Readers> readers,
                std::unique_ptr<IndexRanking> classic, std::unique_ptr<IndexRanking> contest);
    bool createSchema();
    // Builds both rank indexes (on indexBuilder_), trying again after a failure until it
    // succeeds or the store closes.
    void buildIndexes(const std::function<void()>& rankingRead);
    // Writes a batch of classic submits in one transaction, setting each one's outcome (it
    // stays Failed unless refused, or written and committed).
    void recordClassicSubmits(const std::vector<std::shared_ptr<PendingSubmit>>& batch);
    // The batch in one transaction of a few set-based statements (one read of every issued
    // game, one write per table); false, with nothing written, when one of them failed.
    bool recordTogether(const std::vector<PendingSubmit*>& submits);
    // Writes a batch of issued games in one transaction, setting each one's status.
    void recordIssues(const std::vector<std::shared_ptr<PendingIssue>>& batch);
    // Queues `mine` for the writer thread (in `queue`) and waits until its batch is written.
    template <typename T>
    void awaitWriter(const std::shared_ptr<T>& mine, std::vector<std::shared_ptr<T>>& queue);
    // The writer thread's loop: takes every issue and submit queued, writes each kind as one
    // batch and wakes their threads, until the store closes.
    void writeSubmits();

    IndexRanking& classicIndex_;
    IndexRanking& contestIndex_;
    std::mutex mutex_;  // the writer: db_ and every write
    std::unique_ptr<Connection> db_;
    std::unique_ptr<Readers> readers_;
    // Classic submits waiting for the writer thread, whether it waits for one, and whether
    // the store closes (all guarded by submitsMutex_).
    std::mutex submitsMutex_;
    std::condition_variable submitsQueued_;
    std::vector<std::shared_ptr<PendingSubmit>> submits_;
    std::vector<std::shared_ptr<PendingIssue>> issues_;
    bool writerWaiting_ = false;
    bool closingSubmits_ = false;
    std::thread submitWriter_;
    // The rank indexes' builder, and what ends its waits between attempts when the store closes.
    std::mutex closingMutex_;
    std::condition_variable closingNow_;
    bool closing_ = false;
    std::thread indexBuilder_;
};

}  // namespace server::store

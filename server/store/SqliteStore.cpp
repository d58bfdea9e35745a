#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "server/store/IndexRanking.h"
#include "server/store/Sqlite.h"
#include "server/store/StoreRules.h"
#include "server/store/StoreSchema.h"

namespace server::store {
namespace {

// How long a statement waits for a lock another process holds on the file before it fails:
// a store held elsewhere fails the call within a few seconds instead of stalling it.
constexpr int kBusyTimeoutMs = 3000;

// Whether the file passes SQLite's quick check (the structure of every page and index, without
// comparing indexes with their tables); after one error line that names the file when not.
bool checkIntegrity(Connection& db, const std::filesystem::path& file) {
    std::string problem;
    auto q = db.prepare("PRAGMA quick_check(1)");
    if (!q) {
        problem = "it cannot be checked";
    } else if (q->step() != Statement::Step::Row) {
        problem = "its check failed";
    } else if (const std::string verdict = q->columnText(0); verdict != "ok") {
        problem = verdict.substr(0, 200);
    }
    if (problem.empty()) return true;
    engine::log::error("store: " + file.string() + " is damaged (" + problem +
                       "); move it aside to start with a new database");
    return false;
}

// A transaction's statements on one SQLite connection. Each statement is prepared once per
// connection (keyed by its text's address) and run to its end; its rows are copied out.
class SqliteTx final : public sql::Tx {
  public:
    explicit SqliteTx(Connection& db) : db_(db) {}
    sql::Dialect dialect() const override { return sql::Dialect::Sqlite; }

  protected:
    sql::Rows execute(const char* text, std::span<const sql::Value> params,
                      std::optional<sql::Lock>) override {
        // No row locks: the one writer holds the whole database while it writes.
        if (failed_) return {};
        auto q = db_.prepare(text);
        if (!q) {
            setFailed();
            return {};
        }
        int index = 0;
        for (const sql::Value& v : params) {
            ++index;
            if (const auto* i = std::get_if<std::int64_t>(&v))
                q->bind(index, *i);
            else if (const auto* s = std::get_if<std::string>(&v))
                q->bind(index, std::string_view(*s));
            else
                q->bindNull(index);
        }
        const int columns = q->columnCount();
        sql::Rows rows(columns);
        for (;;) {
            const auto step = q->step();
            if (step == Statement::Step::Error) {
                setFailed();
                return {};
            }
            if (step == Statement::Step::Done) break;
            for (int c = 0; c < columns; ++c) {
                if (q->columnIsNull(c))
                    rows.add(sql::Value());
                else if (q->columnIsInteger(c))
                    rows.add(q->columnInt(c));
                else
                    rows.add(q->columnText(c));
            }
        }
        rows.setChanged(db_.changes());
        return rows;
    }

  private:
    Connection& db_;
};

}  // namespace

// Read-only connections to the store's file, opened as they are first needed, at most one a
// core; a read waits for one to come back when all are in use. Each is used by one thread at
// a time. When one cannot be opened, reads go to the writer's connection from then on.
class SqliteStore::Readers {
  public:
    explicit Readers(std::filesystem::path file)
        : file_(std::move(file)),
          capacity_(std::max<std::size_t>(8, 2 * std::thread::hardware_concurrency())) {}

    class Lease {
      public:
        Lease(Readers* pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (c_) pool_->giveBack(std::move(c_));
        }
        explicit operator bool() const { return c_ != nullptr; }
        Connection& operator*() const { return *c_; }
        // Closes the connection instead of giving it back (it is in a state unfit to share).
        void discard() {
            if (!c_) return;
            c_.reset();
            pool_->forget();
        }

      private:
        Readers* pool_;
        std::unique_ptr<Connection> c_;
    };

    // A connection for one read; empty when none can be opened. With `wait` false, empty
    // also when every connection is in use and no more may be opened.
    Lease acquire(bool wait = true) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (failed_) return {this, nullptr};
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return {this, std::move(c)};
            }
            if (open_ < capacity_) break;
            if (!wait) return {this, nullptr};
            returned_.wait(lock);
        }
        ++open_;
        lock.unlock();
        auto c = openOne();
        if (c) return {this, std::move(c)};
        lock.lock();
        --open_;
        failed_ = true;
        returned_.notify_all();
        return {this, nullptr};
    }

  private:
    std::unique_ptr<Connection> openOne() const {
        auto c = Connection::open(file_);
        // query_only: a read connection never writes, whatever it is asked.
        if (!c || !c->exec("PRAGMA query_only=1")) {
            engine::log::error("store: no read connection; reads share the writer's connection");
            return nullptr;
        }
        c->setBusyTimeout(kBusyTimeoutMs);
        return c;
    }
    void forget() {
        {
            std::lock_guard lock(mutex_);
            --open_;
        }
        returned_.notify_one();
    }
    void giveBack(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        returned_.notify_one();
    }

    const std::filesystem::path file_;
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;
    bool failed_ = false;
};

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection, std::unique_ptr<Readers> readers,
                         std::unique_ptr<IndexRanking> classic,
                         std::unique_ptr<IndexRanking> contest)
    : SqlStore(std::move(classic), std::move(contest)),
      classicIndex_(static_cast<IndexRanking&>(this->classic())),
      contestIndex_(static_cast<IndexRanking&>(this->contest())),
      db_(std::move(connection)),
      readers_(std::move(readers)) {}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(submitsMutex_);
        closingSubmits_ = true;
    }
    submitsQueued_.notify_one();
    if (submitWriter_.joinable()) submitWriter_.join();
    {
        std::lock_guard lock(closingMutex_);
        closing_ = true;
    }
    closingNow_.notify_all();
    // The builder reads through this store's connections: it ends before they close.
    if (indexBuilder_.joinable()) indexBuilder_.join();
}

bool SqliteStore::ready() const {
    return classicIndex_.ready() && contestIndex_.ready();
}

void SqliteStore::buildIndexes(const std::function<void()>& rankingRead) {
    const auto begun = std::chrono::steady_clock::now();
    for (IndexRanking* ranking : {&classicIndex_, &contestIndex_}) {
        bool told = false;
        while (!ranking->build(*this, rankingRead)) {
            if (!told)
                engine::log::error(std::string("store: the ranking of ") + ranking->table().table +
                                   " could not be built; ranks are counted from the table "
                                   "until a later attempt succeeds");
            told = true;
            std::unique_lock lock(closingMutex_);
            if (closingNow_.wait_for(lock, std::chrono::seconds(1), [this] { return closing_; }))
                return;
        }
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begun);
    engine::log::info("store: rank indexes built in " + std::to_string(took.count()) + " ms");
}

std::unique_ptr<GameStore> GameStore::open(const std::filesystem::path& folder) {
    return SqliteStore::open(folder);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& folder,
                                               std::function<void()> rankingRead) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine::log::error("store: cannot use the data folder " + folder.string() +
                           (ec ? ": " + ec.message() : ""));
        return nullptr;
    }
    const auto file = folder / kDatabaseFileName;
    // Only a missing file makes a new database: an empty file where a database is expected
    // (a failed copy, a full disk) would otherwise start as one and every player be gone.
    if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
        engine::log::error("store: " + file.string() +
                           " is empty where a database was expected; move it aside to start "
                           "with a new database");
        return nullptr;
    }
    auto connection = Connection::open(file);
    if (!connection || !checkIntegrity(*connection, file)) return nullptr;
    // WAL: readers never block the writer; NORMAL sync is safe with WAL (a power cut may
    // lose the last commits but never corrupts the file).
    if (!connection->exec("PRAGMA journal_mode=WAL") ||
        !connection->exec("PRAGMA synchronous=NORMAL") ||
        !connection->exec("PRAGMA foreign_keys=ON") ||
        // Rankings count index entries: keep the pages in memory (64 MiB cache). No file
        // mapping: the file grows with every checkpoint, and each new mapping of it stops
        // every thread of the process to flush its address translations.
        !connection->exec("PRAGMA cache_size=-65536")) {
        return nullptr;
    }
    connection->setBusyTimeout(kBusyTimeoutMs);
    std::unique_ptr<SqliteStore> store(new SqliteStore(
        std::move(connection), std::make_unique<Readers>(folder / kDatabaseFileName),
        std::make_unique<IndexRanking>(kClassicTable),
        std::make_unique<IndexRanking>(kContestTable)));
    if (!store->createSchema()) return nullptr;
    store->submitWriter_ = std::thread([s = store.get()] { s->writeSubmits(); });
    // Built in the background: with a million players the build takes seconds, and the store
    // answers meanwhile (ranks counted from the tables).
    store->indexBuilder_ =
        std::thread([s = store.get(), hook = std::move(rankingRead)] { s->buildIndexes(hook); });
    return store;
}

// The changes that bring a file of schema version N - 1 to version N, in order: entry k
// upgrades version k + 1 to k + 2. A fresh file gets storeSchema, which is already the newest.
constexpr const char* kUpgrades[] = {
    // 2: the digest of the player's secret (NULL for players stored before secrets were
    // issued, who get theirs at their next registration or profile exchange) and whether a
    // request has carried it yet.
    "ALTER TABLE players ADD COLUMN secret_digest TEXT;"
    "ALTER TABLE players ADD COLUMN secret_confirmed INTEGER NOT NULL DEFAULT 0",
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

bool SqliteStore::createSchema() {
    Transaction transaction(*db_);
    if (!transaction.ok()) return false;
    SqliteTx tx(*db_);
    // A file without a players table is new: it is given the newest schema at once.
    const auto existing =
        tx.run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'players'");
    if (!existing) return false;
    std::int64_t version = kSchemaVersion;
    if (!existing.empty()) {
        const auto row = tx.run("SELECT value FROM meta WHERE key = 'schema_version'");
        if (!row) return false;
        const auto stored = row.empty() ? std::nullopt : rules::parseInt(row.text(0, 0));
        if (stored && *stored > kSchemaVersion) {
            engine::log::error("store: the data folder was written by a newer server (schema " +
                               row.text(0, 0) + ")");
            return false;
        }
        if (!stored || *stored < 1) {
            engine::log::error("store: the data folder holds no usable schema version");
            return false;
        }
        version = *stored;
    }
    // Upgrades first (they change tables that exist), then whatever table or index is missing.
    for (; version < kSchemaVersion; ++version) {
        if (!db_->exec(kUpgrades[version - 1])) return false;
        engine::log::info("store: upgraded the data to schema " + std::to_string(version + 1));
    }
    if (!db_->exec(storeSchema(Dialect::Sqlite).c_str())) return false;
    if (!tx.run("INSERT INTO meta(key, value) VALUES('schema_version', ?1) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                std::to_string(kSchemaVersion)))
        return false;
    return transaction.commit();
}

// The reads of one NoWaitScope: one read connection in one read transaction, so the scope's
// reads cost one lease and one snapshot (WAL mode takes a lock shared by the process's
// connections at the start and end of every read transaction). A read in WAL mode waits for
// no writer; it would wait only for the rare lock of a connection rebuilding the WAL index,
// so the connection waits for none here and such a read fails instead.
struct SqliteStore::HeldRead final : NoWaitScope::Held {
    explicit HeldRead(Readers::Lease l) : lease(std::move(l)) {}
    ~HeldRead() override {
        Connection& c = *lease;
        if (!c.autocommit() && !c.exec("COMMIT")) c.exec("ROLLBACK");
        c.setBusyTimeout(kBusyTimeoutMs);
        if (!c.autocommit()) lease.discard();
    }
    Readers::Lease lease;
};

bool SqliteStore::readsWithoutWaiting() const {
    return ready();
}

bool SqliteStore::readWithoutWaiting(NoWaitScope& scope,
                                     const std::function<void(sql::Tx&)>& work) {
    auto* held = dynamic_cast<HeldRead*>(scope.held.get());
    if (held == nullptr) {
        auto lease = readers_->acquire(/*wait=*/false);
        if (!lease) throw WouldWait();
        (*lease).setBusyTimeout(0);
        auto mine = std::make_unique<HeldRead>(std::move(lease));
        if (!(*mine->lease).exec("BEGIN")) throw WouldWait();
        held = mine.get();
        scope.held = std::move(mine);
    }
    SqliteTx tx(*held->lease);
    work(tx);
    // A read that failed here is tried again where it may wait.
    if (tx.failed()) throw WouldWait();
    return true;
}

bool SqliteStore::transact(sql::Access access, const char* /*what*/,
                           const std::function<void(sql::Tx&)>& work) {
    if (NoWaitScope* scope = NoWaitScope::current()) {
        if (access != sql::Access::Read) throw WouldWait();
        return readWithoutWaiting(*scope, work);
    }
    // Failing statements write their own error line.
    if (access == sql::Access::Read) {
        if (auto lease = readers_->acquire()) {
            SqliteTx tx(*lease);
            work(tx);
            return !tx.failed();
        }
    }
    std::lock_guard lock(mutex_);
    SqliteTx tx(*db_);
    if (access != sql::Access::Write) {
        work(tx);
        if (tx.failed()) return false;
    } else {
        Transaction transaction(*db_);
        if (!transaction.ok()) return false;
        work(tx);
        if (tx.failed() || !transaction.commit()) return false;
    }
    // Still under the writer's lock: committed changes reach the rankings in commit order,
    // each transaction's at once.
    tx.committed();
    classicIndex_.publishCommitted();
    contestIndex_.publishCommitted();
    return true;
}

ClassicSubmit SqliteStore::submitClassicScore(std::string_view id, std::int64_t score) {
    // A refusal seen on a read connection stands: it is true of the last committed state, as
    // if this submit had come just before whatever commits next. Only a score that may count
    // goes to the writer, which checks again inside its transaction.
    if (const auto seen = run(sql::Access::Read, "classic score", ClassicSubmit::Failed,
                              [&](sql::Tx& tx) {
                                  IssuedGame game;
                                  return checkClassicSubmit(tx, id, score, game, false);
                              });
        seen != ClassicSubmit::Recorded)
        return seen;
    // Handed to the writer thread, which writes every submit that has come while it wrote the
    // last batch in one transaction: one commit for many players. This thread waits on its
    // own submit only, and is woken once its batch has committed (or failed).
    if (NoWaitScope::current() != nullptr) throw WouldWait();
    auto mine = std::make_shared<PendingSubmit>();
    mine->id = id;
    mine->score = score;
    awaitWriter(mine, submits_);
    return mine->outcome;
}

Status SqliteStore::issueClassicGame(std::string_view id, std::int64_t gameNumber,
                                     std::int64_t maxScore) {
    if (NoWaitScope::current() != nullptr) throw WouldWait();
    auto mine = std::make_shared<PendingIssue>();
    mine->id = id;
    mine->gameNumber = gameNumber;
    mine->maxScore = maxScore;
    awaitWriter(mine, issues_);
    return mine->status;
}

template <typename T>
void SqliteStore::awaitWriter(const std::shared_ptr<T>& mine,
                              std::vector<std::shared_ptr<T>>& queue) {
    bool wake = false;
    {
        std::lock_guard lock(submitsMutex_);
        queue.push_back(mine);
        wake = writerWaiting_;
        writerWaiting_ = false;
    }
    if (wake) submitsQueued_.notify_one();
    std::shared_ptr<Pending> next;
    {
        std::unique_lock lock(mine->mutex);
        mine->finished.wait(lock, [&] { return mine->done; });
        next = std::move(mine->next);
    }
    if (next) next->finished.notify_one();
}

void SqliteStore::recordIssues(const std::vector<std::shared_ptr<PendingIssue>>& batch) {
    const bool committed = transact(sql::Access::Write, "classic games", [&](sql::Tx& tx) {
        for (const auto& p : batch) {
            // One that cannot be written does not take the others with it.
            p->status = Status::Failed;
            tx.savepoint([&] {
                p->status = SqlStore::issueClassicGame(tx, p->id, p->gameNumber, p->maxScore);
                return p->status != Status::Failed;
            });
        }
    });
    if (!committed)
        for (const auto& p : batch) p->status = Status::Failed;  // nothing was recorded
}

void SqliteStore::writeSubmits() {
    std::vector<std::shared_ptr<PendingSubmit>> batch;
    std::vector<std::shared_ptr<PendingIssue>> issues;
    std::vector<std::shared_ptr<Pending>> written;
    for (;;) {
        {
            std::unique_lock lock(submitsMutex_);
            while (submits_.empty() && issues_.empty() && !closingSubmits_) {
                writerWaiting_ = true;
                submitsQueued_.wait(lock);
            }
            writerWaiting_ = false;
            // Closing: the writes still queued are done first, so each gets its answer.
            if (submits_.empty() && issues_.empty()) return;
            batch.swap(submits_);
            issues.swap(issues_);
        }
        try {
            // The games first: a submit never waits for its own game's issue (its player had
            // the game only once the issue was written), so the order between them is free.
            if (!issues.empty()) recordIssues(issues);
            if (!batch.empty()) recordClassicSubmits(batch);
        } catch (...) {
            // Out of memory, say: what was not committed reads as failed. Whatever happens,
            // the waiting threads get their answers and the next batch can be written.
            engine::log::error("store: a batch of classic games or submits could not be written");
        }
        // Every outcome is final before anyone is woken; then the first is, and each woken
        // thread wakes the next (each entry holds the next until then).
        written.assign(issues.begin(), issues.end());
        written.insert(written.end(), batch.begin(), batch.end());
        for (std::size_t i = 0; i < written.size(); ++i) {
            std::lock_guard lock(written[i]->mutex);
            written[i]->done = true;
            if (i + 1 < written.size()) written[i]->next = written[i + 1];
        }
        if (!written.empty()) written.front()->finished.notify_one();
        written.clear();
        batch.clear();
        issues.clear();
    }
}

namespace {

// The issued game and best score so far of each player of a JSON array of ids, with the
// player's place in the array (a player with no game issued has no row).
constexpr const char* kBatchIssued =
    "SELECT j.key, i.game_number, i.max_score, i.submitted, r.best_score, r.best_seq "
    "FROM json_each(?1) j JOIN classic_issued i ON i.player_id = j.value "
    "LEFT JOIN classic_results r ON r.player_id = i.player_id";
// The writes of recorded scores, for a JSON array of [id, best, score, best seq, game number]
// (each player at most once).
constexpr const char* kBatchResults =
    "INSERT INTO classic_results(player_id, best_score, total_score, games, best_seq) "
    "SELECT value->>0, value->>1, value->>2, 1, value->>3 FROM json_each(?1) WHERE true "
    "ON CONFLICT(player_id) DO UPDATE SET "
    "best_score = excluded.best_score, best_seq = excluded.best_seq, "
    "total_score = classic_results.total_score + excluded.total_score, "
    "games = classic_results.games + 1";
constexpr const char* kBatchSubmitted =
    "UPDATE classic_issued SET submitted = 1 "
    "WHERE player_id IN (SELECT value->>0 FROM json_each(?1))";
constexpr const char* kBatchScores =
    "INSERT INTO classic_scores(player_id, game_number, score) "
    "SELECT value->>0, value->>4, value->>2 FROM json_each(?1) WHERE true "
    "ON CONFLICT(player_id, game_number) DO NOTHING";

}  // namespace

void SqliteStore::recordClassicSubmits(const std::vector<std::shared_ptr<PendingSubmit>>& batch) {
    std::vector<PendingSubmit*> submits;
    submits.reserve(batch.size());
    for (const auto& p : batch) submits.push_back(p.get());
    if (recordTogether(submits)) return;
    writeOneByOne(submits, [&](sql::Tx& tx, std::vector<PendingSubmit*>& written) {
        writeEach(tx, submits, written);
    });
}

bool SqliteStore::recordTogether(const std::vector<PendingSubmit*>& submits) {
    // Each player once in the set-based writes; a second submit of one player goes after them.
    const auto players = batchPlayers(submits);
    const auto& distinct = players.distinct;
    const auto& again = players.again;
    const std::string& idList = players.idList;
    // Written in this transaction; they read as recorded only once it is committed.
    std::vector<PendingSubmit*> written;
    const bool committed = transact(sql::Access::Write, "classic scores", [&](sql::Tx& tx) {
        written.clear();
        std::vector<PendingSubmit*> later = again;
        const auto rows = tx.run(kBatchIssued, idList);
        if (!rows) return;
        std::vector<bool> issued(distinct.size(), false);
        std::vector<RankMove> moves;
        std::string recorded = "[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int64_t at = rows.integer(i, 0);
            if (at < 0 || static_cast<std::size_t>(at) >= distinct.size() ||
                issued[static_cast<std::size_t>(at)]) {
                tx.fail("the issued games of a batch of classic submits read back wrong");
                return;
            }
            issued[static_cast<std::size_t>(at)] = true;
            PendingSubmit* p = distinct[static_cast<std::size_t>(at)];
            const IssuedGame game{rows.integer(i, 1), rows.integer(i, 2), rows.integer(i, 3) != 0};
            if (const auto judged = judgeClassicSubmit(game, p->score);
                judged != ClassicSubmit::Recorded) {
                p->outcome = judged;  // a refusal holds whether or not the batch commits
                continue;
            }
            RankMove move = classicMove(p->id, p->score, game.gameNumber,
                                        rows.optionalInteger(i, 4), rows.integer(i, 5));
            if (recorded.size() > 1) recorded += ',';
            recorded += '[';
            sql::appendJsonText(recorded, p->id);
            for (const std::int64_t n : {move.score, p->score, move.seq, game.gameNumber})
                recorded += ',' + std::to_string(n);
            recorded += ']';
            moves.push_back(std::move(move));
            written.push_back(p);
        }
        recorded += ']';
        // No game issued, or no such player: the one-by-one path tells which.
        for (std::size_t k = 0; k < distinct.size(); ++k)
            if (!issued[k]) later.push_back(distinct[k]);
        if (!moves.empty() &&
            (!tx.run(kBatchResults, recorded) || !tx.run(kBatchSubmitted, recorded) ||
             !tx.run(kBatchScores, recorded) || !classicIndex_.moved(tx, moves)))
            return;
        writeEach(tx, later, written);
    });
    if (!committed) return false;
    for (PendingSubmit* p : written) p->outcome = ClassicSubmit::Recorded;
    return true;
}

}  // namespace server::store

#include "server/store/PgStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "server/store/BucketRanking.h"
#include "server/store/StoreRules.h"
#include "server/store/StoreSchema.h"

namespace server::store {
namespace {

// Any number; the servers of one database agree on it.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7340513296)";

// SQLSTATEs after which a transaction is run again from its start: serialization failure,
// deadlock, and a unique key another transaction inserted first (the rerun sees its row).
bool retryable(std::string_view state) {
    return state == "40001" || state == "40P01" || state == "23505";
}
constexpr int kAttempts = 5;

constexpr const char* kConnectTimeoutSeconds = "5";
constexpr const char* kStatementTimeout =
    "SELECT CASE WHEN current_setting('statement_timeout') = '0' "
    "THEN set_config('statement_timeout', '5s', false) END";

std::string firstLine(const char* message) {
    std::string text = message != nullptr ? message : "";
    text = text.substr(0, text.find('\n'));
    return text.empty() ? "no message" : text;
}

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultFree>;

}  // namespace

// One transaction's statements on one connection, with the values sent as text. A failure
// is kept (its SQLSTATE and message) for the transaction's runner, which runs the
// transaction again or writes one error line.
// The statements prepared on one connection, by their text: the name each was given, how
// often it has run since and at which run it is prepared again.
struct Prepared {
    struct Statement {
        std::string name;
        int uses = 0;
        int again = 0;
    };
    std::unordered_map<std::string, Statement> byText;
    std::uint64_t named = 0;  // names given on this session so far
    void clear() {
        byText.clear();
        named = 0;
    }
};
// Statements prepared per connection at most; any beyond are sent with their text each time.
constexpr std::size_t kMostPrepared = 500;
// A statement is prepared again after 10, 20, 40, ... runs, then every kMostRunsPerPlan. The
// server keeps the plan it chose after a statement's first runs until the table is next
// analyzed, and a plan chosen while a table was nearly empty (a new database) reads the whole
// table for every lookup by key once it has grown, slower with every row: preparing again
// lets the plan follow a growing table at a small cost.
constexpr int kFirstRunsPerPlan = 10;
constexpr int kMostRunsPerPlan = 5000;

class PgTx final : public sql::Tx {
  public:
    // `prepared`: the connection's prepared statements, used and added to (none: every
    // statement sent with its text).
    explicit PgTx(PGconn* conn, Prepared* prepared = nullptr) : conn_(conn), prepared_(prepared) {}
    sql::Dialect dialect() const override { return sql::Dialect::Postgres; }

    // Text without parameters (transaction control, the schema).
    bool exec(const char* text) {
        if (failed_) return false;
        ResultPtr r(PQexec(conn_, text));
        if (r && PQresultStatus(r.get()) == PGRES_COMMAND_OK) return true;
        keepFailure(r.get());
        return false;
    }

    bool allowLongStatements() override {
        return static_cast<bool>(run("SET LOCAL statement_timeout = '120s'"));
    }

    const std::string& state() const { return state_; }
    const std::string& message() const { return message_; }

  protected:
    sql::Rows execute(const char* text, std::span<const sql::Value> params,
                      std::optional<sql::Lock> lock) override {
        if (failed_) return {};
        std::string statement = sql::numberedForPostgres(text);
        if (lock) statement += *lock == sql::Lock::Update ? " FOR UPDATE" : " FOR SHARE";
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*n);
                values[i] = texts[i].c_str();
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                values[i] = s->c_str();
            }
        }
        const int count = static_cast<int>(params.size());
        // Prepared once per connection: the server parses and plans the text once, not at
        // every call (most of its work for the store's short statements).
        const std::string* name = nullptr;
        if (prepared_ != nullptr) {
            auto it = prepared_->byText.find(statement);
            int again = kFirstRunsPerPlan;
            if (it != prepared_->byText.end() && ++it->second.uses >= it->second.again) {
                ResultPtr d(PQexec(conn_, ("DEALLOCATE " + it->second.name).c_str()));
                if (!d || PQresultStatus(d.get()) != PGRES_COMMAND_OK) {
                    keepFailure(d.get());
                    return {};
                }
                again = std::min(2 * it->second.again, kMostRunsPerPlan);
                prepared_->byText.erase(it);
                it = prepared_->byText.end();
            }
            if (it != prepared_->byText.end()) {
                name = &it->second.name;
            } else if (prepared_->byText.size() < kMostPrepared) {
                std::string fresh = "lexitorn_" + std::to_string(prepared_->named++);
                ResultPtr p(PQprepare(conn_, fresh.c_str(), statement.c_str(), count, nullptr));
                if (!p || PQresultStatus(p.get()) != PGRES_COMMAND_OK) {
                    keepFailure(p.get());
                    return {};
                }
                name = &prepared_->byText
                            .emplace(statement, Prepared::Statement{std::move(fresh), 0, again})
                            .first->second.name;
            }
        }
        ResultPtr r(name != nullptr ? PQexecPrepared(conn_, name->c_str(), count, values.data(),
                                                     nullptr, nullptr, 0)
                                    : PQexecParams(conn_, statement.c_str(), count, nullptr,
                                                   values.data(), nullptr, nullptr, 0));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            keepFailure(r.get());
            return {};
        }
        const int columns = PQnfields(r.get());
        const int rowCount = PQntuples(r.get());
        sql::Rows rows(columns);
        for (int row = 0; row < rowCount; ++row)
            for (int c = 0; c < columns; ++c)
                rows.add(PQgetisnull(r.get(), row, c) ? sql::Value()
                                                      : sql::Value(PQgetvalue(r.get(), row, c)));
        rows.setChanged(rules::parseInt(PQcmdTuples(r.get())).value_or(0));
        return rows;
    }

  private:
    void keepFailure(const PGresult* r) {
        setFailed();
        const char* state = r != nullptr ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        state_ = state != nullptr ? state : "";
        message_ = firstLine(r != nullptr ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
    }

    PGconn* conn_;
    Prepared* prepared_;
    std::string state_;
    std::string message_;
};

class PgPool {
  public:
    static std::unique_ptr<PgPool> open(const std::string& conninfo, int size) {
        std::unique_ptr<PgPool> pool(new PgPool);
        for (int i = 0; i < size; ++i) {
            PGconn* c = connect(conninfo);
            if (c == nullptr || PQstatus(c) != CONNECTION_OK || !applyTimeouts(c)) {
                // The connection string is not logged: it may hold a password.
                engine::log::error("store: cannot connect to PostgreSQL: " +
                                   firstLine(c != nullptr ? PQerrorMessage(c) : nullptr));
                if (c != nullptr) PQfinish(c);
                return nullptr;
            }
            // CREATE ... IF NOT EXISTS and the like report notices: not worth a log line.
            PQsetNoticeProcessor(
                c, [](void*, const char*) {}, nullptr);
            pool->all_.push_back(c);
            pool->idle_.push_back(c);
            pool->prepared_[c];
        }
        return pool;
    }
    ~PgPool() {
        for (PGconn* c : all_) PQfinish(c);
    }

    // A free connection, in working order as far as libpq knows; nullptr after waiting
    // kPoolWaitSeconds.
    PGconn* take() {
        std::unique_lock lock(mutex_);
        const auto wait = std::chrono::duration<double>(kPoolWaitSeconds);
        if (!freed_.wait_for(lock, wait, [this] { return !idle_.empty(); })) {
            engine::log::error("store: no PostgreSQL connection came free");
            return nullptr;
        }
        PGconn* c = idle_.back();
        idle_.pop_back();
        lock.unlock();
        if (PQstatus(c) != CONNECTION_OK) {
            // A new session: the statements prepared on the old one are gone with it.
            preparedOf(c)->clear();
            PQreset(c);
            if (PQstatus(c) == CONNECTION_OK) applyTimeouts(c);
        }
        return c;
    }
    // The statements prepared on `c`, for whoever has taken it (the map of connections is
    // made at open and never changes).
    Prepared* preparedOf(PGconn* c) { return &prepared_.at(c); }
    void give(PGconn* c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(c);
        }
        freed_.notify_one();
    }

  private:
    PgPool() = default;

    // A connection with bounded waits: the connection string's own settings come last and
    // win. Keepalives find a server that vanished without closing the connection (TCP only).
    static PGconn* connect(const std::string& conninfo) {
        const char* keys[] = {"connect_timeout",
                              "keepalives",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "dbname",
                              nullptr};
        const char* values[] = {kConnectTimeoutSeconds, "1",    "10", "5", "3",
                                conninfo.c_str(),       nullptr};
        return PQconnectdbParams(keys, values, /*expand_dbname=*/1);
    }
    // A statement that runs longer than kStatementTimeout fails (and its transaction rolls
    // back), unless the connection string chose a timeout of its own.
    static bool applyTimeouts(PGconn* c) {
        ResultPtr r(PQexec(c, kStatementTimeout));
        if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK) return true;
        engine::log::error("store: cannot set the PostgreSQL statement timeout: " +
                           firstLine(PQerrorMessage(c)));
        return false;
    }
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<PGconn*> all_;
    std::vector<PGconn*> idle_;
    std::unordered_map<PGconn*, Prepared> prepared_;
};

namespace {

// A connection taken from the pool for one scope.
class Lease {
  public:
    explicit Lease(PgPool& pool) : pool_(pool), conn_(pool.take()) {}
    ~Lease() {
        if (conn_ != nullptr) pool_.give(conn_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* get() const { return conn_; }

  private:
    PgPool& pool_;
    PGconn* conn_;
};

}  // namespace

std::unique_ptr<GameStore> GameStore::openPostgres(const std::string& connection, int connections) {
    return PgStore::open(connection, connections);
}

PgStore::PgStore(std::unique_ptr<PgPool> pool)
    : SqlStore(std::make_unique<BucketRanking>(kClassicTable),
               std::make_unique<BucketRanking>(kContestTable)),
      pool_(std::move(pool)) {}

PgStore::~PgStore() {
    // The writer writes through the pool: it ends (after its last batch) before the pool closes.
    stopClassicWriter();
}

std::unique_ptr<PgStore> PgStore::open(const std::string& connection, int connections) {
    auto pool = PgPool::open(connection, std::clamp(connections, 1, 256));
    if (!pool) return nullptr;
    std::unique_ptr<PgStore> store(new PgStore(std::move(pool)));
    if (!store->createSchema()) return nullptr;
    store->startClassicWriter();
    return store;
}

ClassicSubmit PgStore::submitClassicScore(std::string_view id, std::int64_t score) {
    return submitThroughWriter(id, score);
}

bool PgStore::transact(sql::Access access, const char* what,
                       const std::function<void(sql::Tx&)>& work) {
    Lease lease(*pool_);
    if (lease.get() == nullptr) return false;
    // A single statement is a transaction of its own already: no BEGIN and COMMIT (one round
    // trip instead of three).
    const bool oneStatement = access != sql::Access::Write;
    for (int attempt = 1;; ++attempt) {
        PgTx tx(lease.get(), pool_->preparedOf(lease.get()));
        if (oneStatement || tx.exec("BEGIN")) {
            work(tx);
            if (!oneStatement) tx.exec("COMMIT");
        }
        if (!tx.failed()) {
            tx.committed();
            return true;
        }
        if (!oneStatement) PgTx(lease.get()).exec("ROLLBACK");
        if (!retryable(tx.state()) || attempt == kAttempts) {
            // A failure without a statement's message has written its line already (Tx::fail).
            if (!tx.message().empty())
                engine::log::error(std::string("store: ") + what + ": " + tx.message());
            return false;
        }
    }
}

bool PgStore::createSchema() {
    bool done = false;
    const bool ran = transact(sql::Access::Write, "schema", [&](sql::Tx& t) {
        auto& tx = static_cast<PgTx&>(t);  // this store's transactions are PgTx
        done = false;
        if (!tx.run(kSchemaLock)) return;
        const auto exists = tx.run("SELECT to_regclass('players') IS NOT NULL");
        if (!exists || exists.empty()) return;
        std::int64_t version = kPgSchemaVersion;  // a new database gets the newest
        if (exists.text(0, 0) == "t") {
            const auto row = tx.run("SELECT value FROM meta WHERE key = 'schema_version'");
            if (!row) return;
            const auto stored = row.empty() ? std::nullopt : rules::parseInt(row.text(0, 0));
            if (!stored || *stored < 1) {
                tx.fail("the database holds no usable schema version");
                return;
            }
            if (*stored > kPgSchemaVersion) {
                tx.fail("the database was written by a newer server (schema " + row.text(0, 0) +
                        ")");
                return;
            }
            version = *stored;
        }
        done = tx.exec(storeSchema(Dialect::Postgres).c_str()) &&
               // 2: the coarse score buckets, made from the fine ones.
               (version >= 2 || tx.exec(BucketRanking::fillCoarseBuckets().c_str())) &&
               tx.run(
                   "INSERT INTO meta(key, value) VALUES('schema_version', ?1) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   std::to_string(kPgSchemaVersion));
    });
    return ran && done;
}

}  // namespace server::store

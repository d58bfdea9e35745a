#include "server/store/SqliteStore.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <iterator>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "server/store/Sqlite.h"
#include "server/store/StoreRules.h"

namespace server::store {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY,
  publicid TEXT NOT NULL UNIQUE,
  nickname TEXT NOT NULL,
  coins INTEGER NOT NULL DEFAULT 0,
  huntercount INTEGER NOT NULL DEFAULT 0,
  mastercount INTEGER NOT NULL DEFAULT 0,
  legendcount INTEGER NOT NULL DEFAULT 0,
  boardrecordcount INTEGER NOT NULL DEFAULT 0,
  secret_digest TEXT,
  secret_confirmed INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS classic_results(
  player_id TEXT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,
  best_score INTEGER NOT NULL,
  total_score INTEGER NOT NULL,
  games INTEGER NOT NULL,
  best_seq INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS classic_results_rank ON classic_results(best_score DESC, best_seq);
CREATE TABLE IF NOT EXISTS classic_issued(
  player_id TEXT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,
  game_number INTEGER NOT NULL,
  max_score INTEGER NOT NULL,
  submitted INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS contest_cycles(
  id INTEGER PRIMARY KEY,
  start_ms INTEGER NOT NULL,
  length_ms INTEGER NOT NULL,
  conquest_ms INTEGER NOT NULL,
  letters TEXT NOT NULL,
  finalized INTEGER NOT NULL DEFAULT 0,
  UNIQUE(start_ms, length_ms)
);
CREATE INDEX IF NOT EXISTS contest_cycles_open ON contest_cycles(finalized, start_ms);
CREATE TABLE IF NOT EXISTS contest_results(
  cycle_id INTEGER NOT NULL REFERENCES contest_cycles(id) ON DELETE CASCADE,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  score INTEGER NOT NULL,
  words TEXT NOT NULL,
  word_count INTEGER NOT NULL,
  keyword_seq INTEGER,
  reached_seq INTEGER NOT NULL,
  PRIMARY KEY(cycle_id, player_id)
);
CREATE INDEX IF NOT EXISTS contest_results_rank ON contest_results(cycle_id, score DESC, reached_seq);
CREATE TABLE IF NOT EXISTS board_records(
  letters TEXT PRIMARY KEY,
  best_score INTEGER NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  cycle_id INTEGER NOT NULL REFERENCES contest_cycles(id) ON DELETE CASCADE
);
CREATE TABLE IF NOT EXISTS contest_points(
  player_id TEXT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,
  points INTEGER NOT NULL,
  reached_seq INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS contest_points_rank ON contest_points(points DESC, reached_seq);
)sql";

using rules::clampInt;
using rules::parseInt;
using rules::splitWords;

// --- queries: prepare, bind every parameter in order, step, check ---------------------------

void bindParam(Statement& s, int index, std::int64_t value) {
    s.bind(index, value);
}
void bindParam(Statement& s, int index, std::string_view value) {
    s.bind(index, value);
}
void bindParam(Statement& s, int index, const std::optional<std::int64_t>& value) {
    if (value)
        s.bind(index, *value);
    else
        s.bindNull(index);
}

// The cached statement for `sql` with `params` bound to its parameters 1, 2, ... in order
// (an empty optional binds NULL); empty, after an error line, when it cannot be prepared.
template <class... Params>
Connection::Use query(Connection& db, const char* sql, const Params&... params) {
    auto q = db.prepare(sql);
    if (q) {
        int index = 0;
        (bindParam(*q, ++index, params), ...);
    }
    return q;
}

// Runs a statement that returns no rows; false (after an error line) when it fails.
template <class... Params>
bool execute(Connection& db, const char* sql, const Params&... params) {
    auto q = query(db, sql, params...);
    return q && q->run();
}

// The first row of a query. Ok: the statement stands on that row, read its columns through
// `->`; NotFound: the query gave no row; Failed: it could not be prepared or stepped (one
// error line is written).
struct FirstRow {
    Connection::Use q;
    Status status;
    explicit operator bool() const { return status == Status::Ok; }
    const Statement* operator->() const { return q.operator->(); }
};

template <class... Params>
FirstRow firstRow(Connection& db, const char* sql, const Params&... params) {
    auto q = query(db, sql, params...);
    if (!q) return {std::move(q), Status::Failed};
    const auto s = q->step();
    const Status status = s == Statement::Step::Row    ? Status::Ok
                          : s == Statement::Step::Done ? Status::NotFound
                                                       : Status::Failed;
    return {std::move(q), status};
}

// Hands every row of `q` to `read`; false when the query cannot be prepared or fails.
template <class Read>
bool forEachRow(Connection::Use q, Read&& read) {
    if (!q) return false;
    for (;;) {
        const auto s = q->step();
        if (s == Statement::Step::Error) return false;
        if (s == Statement::Step::Done) return true;
        read(std::as_const(*q));
    }
}

std::optional<std::vector<RankRow>> readRanking(Connection::Use q) {
    std::vector<RankRow> rows;
    if (!forEachRow(std::move(q), [&](const Statement& r) {
            rows.push_back({r.columnText(0), r.columnText(1), r.columnText(2), r.columnInt(3)});
        }))
        return std::nullopt;
    return rows;
}

BoardRecord readBoardRecord(const FirstRow& row) {
    return {row->columnInt(0), row->columnText(1), row->columnText(2)};
}

constexpr const char* kKnownPlayer = "SELECT 1 FROM players WHERE id = ?";
constexpr const char* kSetMeta =
    "INSERT INTO meta(key, value) VALUES(?, ?) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// The first rows of a ranking that are kept between reads: what the leaderboards show.
constexpr int kCachedTopRows = 50;

// Whether a rank (0: not ranked) is among the kept first rows.
bool inKeptRows(std::int64_t rank) {
    return rank > 0 && rank <= kCachedTopRows;
}

}  // namespace

// Read-only connections to the store's file, opened as they are first needed, at most one a
// core; a read waits for one to come back when all are in use. Each is used by one thread at
// a time. When one cannot be opened, reads go to the writer's connection from then on.
class SqliteStore::Readers {
  public:
    explicit Readers(std::filesystem::path file)
        : file_(std::move(file)),
          capacity_(std::max<std::size_t>(4, std::thread::hardware_concurrency())) {}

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

      private:
        Readers* pool_;
        std::unique_ptr<Connection> c_;
    };

    // A connection for one read; empty when none can be opened.
    Lease acquire() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (failed_) return {this, nullptr};
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return {this, std::move(c)};
            }
            if (open_ < capacity_) break;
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
        if (!c || !c->exec("PRAGMA query_only=1") || !c->exec("PRAGMA busy_timeout=5000")) {
            engine::log::error("store: no read connection; reads share the writer's connection");
            return nullptr;
        }
        return c;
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

template <class Read>
auto SqliteStore::read(Read&& read) {
    if (auto lease = readers_->acquire()) return read(*lease);
    std::lock_guard lock(mutex_);
    return read(*db_);
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<GameStore> GameStore::open(const std::filesystem::path& folder) {
    return SqliteStore::open(folder);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine::log::error("store: cannot use the data folder " + folder.string() +
                           (ec ? ": " + ec.message() : ""));
        return nullptr;
    }
    auto connection = Connection::open(folder / kDatabaseFileName);
    if (!connection) return nullptr;
    // WAL: readers never block the writer; NORMAL sync is safe with WAL (a power cut may
    // lose the last commits but never corrupts the file).
    if (!connection->exec("PRAGMA journal_mode=WAL") ||
        !connection->exec("PRAGMA synchronous=NORMAL") ||
        !connection->exec("PRAGMA foreign_keys=ON") ||
        !connection->exec("PRAGMA busy_timeout=5000") ||
        // Rankings count index entries: keep the pages in memory (64 MiB cache). No file
        // mapping: the file grows with every checkpoint, and each new mapping of it stops
        // every thread of the process to flush its address translations.
        !connection->exec("PRAGMA cache_size=-65536")) {
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(
        std::move(connection), std::make_unique<Readers>(folder / kDatabaseFileName)));
    if (!store->createSchema() || !store->loadRanks()) return nullptr;
    return store;
}

// The changes that bring a file of schema version N - 1 to version N, in order: entry k
// upgrades version k + 1 to k + 2. A fresh file gets kSchema, which is already the newest.
constexpr const char* kUpgrades[] = {
    // 2: the digest of the player's secret (NULL for players stored before secrets were
    // issued, who get theirs at their next registration or profile exchange) and whether a
    // request has carried it yet.
    "ALTER TABLE players ADD COLUMN secret_digest TEXT;"
    "ALTER TABLE players ADD COLUMN secret_confirmed INTEGER NOT NULL DEFAULT 0",
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

bool SqliteStore::createSchema() {
    Transaction tx(*db_);
    if (!tx.ok()) return false;
    // A file without a players table is new: it is given the newest schema at once.
    const auto existing =
        firstRow(*db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'players'");
    if (existing.status == Status::Failed) return false;
    const bool fresh = existing.status == Status::NotFound;
    std::int64_t version = kSchemaVersion;
    if (!fresh) {
        const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = 'schema_version'");
        if (row.status == Status::Failed) return false;
        const auto stored = row ? parseInt(row->columnText(0)) : std::nullopt;
        if (stored && *stored > kSchemaVersion) {
            engine::log::error("store: the data folder was written by a newer server (schema " +
                               row->columnText(0) + ")");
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
    if (!db_->exec(kSchema)) return false;
    if (!execute(*db_, kSetMeta, "schema_version", std::to_string(kSchemaVersion))) return false;
    return tx.commit();
}

// The SQL of one ranking. Every query reads its table only; the players' rows are joined
// for the top rows alone.
struct RankingSql {
    const char* all;       // player_id, score, seq of every ranked player
    const char* one;       // score, seq of one player
    const char* standing;  // points shown, score, seq of one player
    const char* higher;    // how many players have a higher score
    const char* tied;      // how many have the same score, reached earlier
    const char* top;       // the first rows
};

// Classic: by best game score; the points shown are the accumulated total.
constexpr RankingSql kClassicRanking{
    "SELECT player_id, best_score, best_seq FROM classic_results",
    "SELECT best_score, best_seq FROM classic_results WHERE player_id = ?",
    "SELECT total_score, best_score, best_seq FROM classic_results WHERE player_id = ?",
    "SELECT count(*) FROM classic_results WHERE best_score > ?",
    "SELECT count(*) FROM classic_results WHERE best_score = ? AND best_seq < ?",
    "SELECT p.id, p.publicid, p.nickname, r.best_score "
    "FROM classic_results r JOIN players p ON p.id = r.player_id "
    "ORDER BY r.best_score DESC, r.best_seq LIMIT ?",
};

// Contest: by the points of every closed cycle added up.
constexpr RankingSql kContestRanking{
    "SELECT player_id, points, reached_seq FROM contest_points",
    "SELECT points, reached_seq FROM contest_points WHERE player_id = ?",
    "SELECT points, points, reached_seq FROM contest_points WHERE player_id = ?",
    "SELECT count(*) FROM contest_points WHERE points > ?",
    "SELECT count(*) FROM contest_points WHERE points = ? AND reached_seq < ?",
    "SELECT p.id, p.publicid, p.nickname, c.points FROM contest_points c "
    "JOIN players p ON p.id = c.player_id "
    "ORDER BY c.points DESC, c.reached_seq LIMIT ?",
};

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection, std::unique_ptr<Readers> readers)
    : db_(std::move(connection)),
      readers_(std::move(readers)),
      publicIds_(std::random_device{}()),
      classic_(kClassicRanking),
      contest_(kContestRanking) {}

bool SqliteStore::loadRanks() {
    std::unique_lock lock(ranksMutex_);
    for (Ranking* ranking : {&classic_, &contest_}) {
        forgetTop(*ranking);
        RankIndex& index = ranking->index;
        index.clear();
        if (!forEachRow(query(*db_, ranking->sql.all), [&](const Statement& r) {
                index.set(r.columnText(0), r.columnInt(1), r.columnInt(2));
            }))
            return false;
    }
    return true;
}

void SqliteStore::refreshRank(Ranking& ranking, const std::string& id) {
    if (const auto row = firstRow(*db_, ranking.sql.one, id)) {
        bool moved = false;
        {
            std::unique_lock lock(ranksMutex_);
            // A player who enters the first rows, or moves within or out of them, changes them.
            moved = inKeptRows(ranking.index.rankOf(id));
            ranking.index.set(id, row->columnInt(0), row->columnInt(1));
            moved = moved || inKeptRows(ranking.index.rankOf(id));
        }
        if (moved) forgetTop(ranking);
        return;
    }
    // The write is committed but could not be read back: rebuild the index from the table.
    engine::log::error("store: rank of a player could not be read back; rebuilding the rankings");
    loadRanks();
}

void SqliteStore::forgetTop(Ranking& ranking) {
    std::lock_guard lock(ranking.topMutex);
    ++ranking.topVersion;
    ranking.topRows.reset();
}

bool SqliteStore::inTop(const Ranking& ranking, const std::string& id) {
    std::shared_lock lock(ranksMutex_);
    return inKeptRows(ranking.index.rankOf(id));
}

std::optional<std::vector<RankRow>> SqliteStore::top(Ranking& ranking, int limit) {
    const auto wanted = static_cast<std::size_t>(std::max(0, limit));
    const auto firstOf = [wanted](const std::vector<RankRow>& rows) {
        return std::vector<RankRow>(
            rows.begin(),
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, rows.size())));
    };
    if (wanted > static_cast<std::size_t>(kCachedTopRows))
        return read([&](Connection& db) { return readRanking(query(db, ranking.sql.top, limit)); });
    std::shared_ptr<const std::vector<RankRow>> kept;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(ranking.topMutex);
        kept = ranking.topRows;
        version = ranking.topVersion;
    }
    if (kept) return firstOf(*kept);
    auto rows = read(
        [&](Connection& db) { return readRanking(query(db, ranking.sql.top, kCachedTopRows)); });
    if (!rows) return std::nullopt;
    kept = std::make_shared<const std::vector<RankRow>>(std::move(*rows));
    {
        // Kept only when nothing changed the rows since the read began: a change committed
        // meanwhile has forgotten them and counted.
        std::lock_guard lock(ranking.topMutex);
        if (ranking.topVersion == version) ranking.topRows = kept;
    }
    return firstOf(*kept);
}

Found<Standing> SqliteStore::standing(const Ranking& ranking, std::string_view id) {
    return read([&](Connection& db) -> Found<Standing> {
        const RankingSql& sql = ranking.sql;
        const auto row = firstRow(db, sql.standing, id);
        if (!row) return {row.status, {}};
        const std::int64_t points = row->columnInt(0);
        std::int64_t rank = 0;
        {
            std::shared_lock lock(ranksMutex_);
            rank = ranking.index.rankOf(std::string(id));
        }
        if (rank > 0) return {Status::Ok, {clampInt(rank), points}};
        // Not in the index (a write that could not be read back, or more players than the
        // index holds): count the rows ahead.
        const auto higher = firstRow(db, sql.higher, row->columnInt(1));
        if (!higher) return {};
        const auto tied = firstRow(db, sql.tied, row->columnInt(1), row->columnInt(2));
        if (!tied) return {};
        return {Status::Ok, {clampInt(higher->columnInt(0) + tied->columnInt(0) + 1), points}};
    });
}

// --- meta ---------------------------------------------------------------------------------

Found<std::string> SqliteStore::meta(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = ?", key);
    if (!row) return {row.status, {}};
    return {Status::Ok, row->columnText(0)};
}

Status SqliteStore::setMeta(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    return execute(*db_, kSetMeta, key, value) ? Status::Ok : Status::Failed;
}

Found<std::string> SqliteStore::keepMeta(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_, "INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO NOTHING", key,
                 value))
        return {};
    const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = ?", key);
    if (!row) return {row.status, {}};
    return {Status::Ok, row->columnText(0)};
}

std::optional<std::int64_t> SqliteStore::nextCounterLocked(std::string_view key) {
    std::int64_t value = 0;
    {
        const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = ?", key);
        if (row.status == Status::Failed) return std::nullopt;
        if (row) {
            const auto stored = parseInt(row->columnText(0));
            if (!stored) {
                engine::log::error("store: counter " + std::string(key) + " is not a number");
                return std::nullopt;
            }
            value = *stored;
        }
    }
    if (value == INT64_MAX) {
        engine::log::error("store: counter " + std::string(key) + " is exhausted");
        return std::nullopt;
    }
    ++value;
    if (!execute(*db_, kSetMeta, key, std::to_string(value))) return std::nullopt;
    return value;
}

std::optional<std::int64_t> SqliteStore::nextCounter(std::string_view key) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return std::nullopt;
    const auto value = nextCounterLocked(key);
    if (!value || !tx.commit()) return std::nullopt;
    return value;
}

// --- players ------------------------------------------------------------------------------

std::string SqliteStore::newPublicId() {
    return rules::publicIdFrom(publicIds_);
}

Created SqliteStore::createPlayer(std::string_view id, std::string_view nickname,
                                  std::string_view secretDigest) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "INSERT INTO players(id, publicid, nickname, secret_digest, secret_confirmed) "
                 "VALUES(?, ?, ?, NULLIF(?, ''), coalesce(?, '') <> '') ON CONFLICT(id) DO NOTHING",
                 id, newPublicId(), nickname, secretDigest, secretDigest))
        return Created::Failed;
    return db_->changes() == 1 ? Created::Created : Created::Exists;
}

Found<Player> SqliteStore::player(std::string_view id) {
    return read([&](Connection& db) -> Found<Player> {
        const auto row = firstRow(db,
                                  "SELECT id, publicid, nickname, coins, huntercount, mastercount, "
                                  "legendcount, boardrecordcount FROM players WHERE id = ?",
                                  id);
        if (!row) return {row.status, {}};
        Player p;
        p.id = row->columnText(0);
        p.publicId = row->columnText(1);
        p.nickname = row->columnText(2);
        p.coins = row->columnInt(3);
        p.huntercount = clampInt(row->columnInt(4));
        p.mastercount = clampInt(row->columnInt(5));
        p.legendcount = clampInt(row->columnInt(6));
        p.boardrecordcount = clampInt(row->columnInt(7));
        return {Status::Ok, std::move(p)};
    });
}

Found<PlayerSecret> SqliteStore::playerSecret(std::string_view id) {
    return read([&](Connection& db) -> Found<PlayerSecret> {
        const auto row =
            firstRow(db, "SELECT secret_digest, secret_confirmed FROM players WHERE id = ?", id);
        if (!row) return {row.status, {}};
        return {
            Status::Ok,
            {row->columnIsNull(0) ? std::string() : row->columnText(0), row->columnInt(1) != 0}};
    });
}

Status SqliteStore::setSecretDigest(std::string_view id, std::string_view digest) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "UPDATE players SET secret_digest = ?, secret_confirmed = 1 "
                 "WHERE id = ? AND coalesce(secret_digest, '') = ''",
                 digest, id))
        return Status::Failed;
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

Status SqliteStore::confirmSecret(std::string_view id, std::string_view digest) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "UPDATE players SET secret_confirmed = 1 "
                 "WHERE id = ? AND secret_digest = ? AND secret_confirmed = 0",
                 id, digest))
        return Status::Failed;
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

Status SqliteStore::setNickname(std::string_view id, std::string_view nickname) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_, "UPDATE players SET nickname = ? WHERE id = ?", nickname, id))
        return Status::Failed;
    if (db_->changes() != 1) return Status::NotFound;
    // The leaderboards show nicknames.
    const std::string player(id);
    for (Ranking* ranking : {&classic_, &contest_})
        if (inTop(*ranking, player)) forgetTop(*ranking);
    return Status::Ok;
}

Status SqliteStore::setCoins(std::string_view id, std::int64_t coins) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_, "UPDATE players SET coins = ? WHERE id = ?", coins, id))
        return Status::Failed;
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

// --- classic ------------------------------------------------------------------------------

constexpr const char* kLastClassicGame =
    "SELECT game_number, max_score, submitted FROM classic_issued WHERE player_id = ?";

namespace {

IssuedGame readIssuedGame(const FirstRow& row) {
    return {row->columnInt(0), row->columnInt(1), row->columnInt(2) != 0};
}

}  // namespace

Status SqliteStore::issueClassicGame(std::string_view id, std::int64_t gameNumber,
                                     std::int64_t maxScore) {
    std::lock_guard lock(mutex_);
    if (const auto known = firstRow(*db_, kKnownPlayer, id); !known) return known.status;
    if (!execute(*db_,
                 "INSERT INTO classic_issued(player_id, game_number, max_score, submitted) "
                 "VALUES(?, ?, ?, 0) ON CONFLICT(player_id) DO UPDATE SET "
                 "game_number = excluded.game_number, max_score = excluded.max_score, "
                 "submitted = 0",
                 id, gameNumber, maxScore))
        return Status::Failed;
    return Status::Ok;
}

Found<IssuedGame> SqliteStore::lastClassicGame(std::string_view id) {
    return read([&](Connection& db) -> Found<IssuedGame> {
        const auto row = firstRow(db, kLastClassicGame, id);
        if (!row) return {row.status, {}};
        return {Status::Ok, readIssuedGame(row)};
    });
}

namespace {

// Whether `score` may be recorded as the result of the player's last issued game (Recorded:
// it may, and `game` is that game), or why not.
ClassicSubmit checkClassicSubmit(Connection& db, std::string_view id, std::int64_t score,
                                 IssuedGame& game) {
    if (const auto known = firstRow(db, kKnownPlayer, id); !known)
        return known.status == Status::NotFound ? ClassicSubmit::UnknownPlayer
                                                : ClassicSubmit::Failed;
    const auto row = firstRow(db, kLastClassicGame, id);
    if (!row) return row.status == Status::NotFound ? ClassicSubmit::NoGame : ClassicSubmit::Failed;
    game = readIssuedGame(row);
    if (game.submitted) return ClassicSubmit::AlreadySubmitted;
    if (score < 0 || score > game.maxScore) return ClassicSubmit::OverMaximum;
    return ClassicSubmit::Recorded;
}

}  // namespace

ClassicSubmit SqliteStore::submitClassicScore(std::string_view id, std::int64_t score) {
    // A refusal seen on a read connection stands: it is true of the last committed state, as
    // if this submit had come just before whatever commits next. Only a score that may count
    // goes to the writer, which checks again inside its transaction.
    IssuedGame game;
    if (const auto seen =
            read([&](Connection& db) { return checkClassicSubmit(db, id, score, game); });
        seen != ClassicSubmit::Recorded)
        return seen;
    // Submits that arrive while a batch is being written wait and go together in the next
    // one: one commit for many players, so the writer keeps up with many clients at once.
    PendingSubmit mine{id, score};
    std::unique_lock lock(submitsMutex_);
    submits_.push_back(&mine);
    submitsDone_.wait(lock, [&] { return mine.done || !submitting_; });
    if (mine.done) return mine.outcome;
    // Nobody is writing submits: this thread writes every one waiting, its own included.
    submitting_ = true;
    std::vector<PendingSubmit*> batch;
    batch.swap(submits_);
    lock.unlock();
    try {
        recordClassicSubmits(batch);
    } catch (...) {
        // Out of memory, say: what was not committed reads as failed. Whatever happens, the
        // waiting threads get their answers and the next batch can be written.
        engine::log::error("store: a batch of classic submits could not be written");
    }
    lock.lock();
    // The waiting threads own their entries again from here: nothing below touches them.
    for (PendingSubmit* p : batch) p->done = true;
    submitting_ = false;
    lock.unlock();
    submitsDone_.notify_all();
    return mine.outcome;
}

void SqliteStore::recordClassicSubmits(const std::vector<PendingSubmit*>& batch) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return;  // every outcome stays Failed
    // Written in this transaction; they read as recorded only once it is committed.
    std::vector<PendingSubmit*> written;
    for (PendingSubmit* p : batch) {
        IssuedGame game;
        const ClassicSubmit checked = checkClassicSubmit(*db_, p->id, p->score, game);
        if (checked != ClassicSubmit::Recorded) {
            p->outcome = checked;
            continue;
        }
        // Each submit in a savepoint of its own: one whose writes fail changes nothing, and
        // the others of the batch still count.
        if (!db_->exec("SAVEPOINT submit")) continue;
        // best_seq: the number of the game that set the best score, so of two equal bests the
        // one reached first ranks higher.
        const bool ok =
            execute(*db_,
                    "INSERT INTO classic_results(player_id, best_score, total_score, games, "
                    "best_seq) VALUES(?1, ?2, ?2, 1, ?3) ON CONFLICT(player_id) DO UPDATE SET "
                    "best_seq = CASE WHEN ?2 > best_score THEN ?3 ELSE best_seq END, "
                    "best_score = max(best_score, ?2), "
                    "total_score = total_score + ?2, games = games + 1",
                    p->id, p->score, game.gameNumber) &&
            execute(*db_, "UPDATE classic_issued SET submitted = 1 WHERE player_id = ?", p->id);
        if (!ok) db_->exec("ROLLBACK TO submit");
        db_->exec("RELEASE submit");
        if (ok) written.push_back(p);
    }
    if (!tx.commit()) return;  // the refusals still hold; nothing was recorded
    for (PendingSubmit* p : written) p->outcome = ClassicSubmit::Recorded;
    for (const PendingSubmit* p : written) refreshRank(classic_, std::string(p->id));
}

std::optional<std::vector<RankRow>> SqliteStore::classicTop(int limit) {
    return top(classic_, limit);
}

Found<Standing> SqliteStore::classicStanding(std::string_view id) {
    return standing(classic_, id);
}

// --- contest ------------------------------------------------------------------------------

std::optional<Cycle> SqliteStore::cycle(std::int64_t startMs, std::int64_t lengthMs,
                                        std::int64_t conquestMs, std::string_view letters) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "INSERT INTO contest_cycles(start_ms, length_ms, conquest_ms, letters) "
                 "VALUES(?, ?, ?, ?) ON CONFLICT(start_ms, length_ms) DO NOTHING",
                 startMs, lengthMs, conquestMs, letters))
        return std::nullopt;
    const auto row = firstRow(*db_,
                              "SELECT id, start_ms, length_ms, conquest_ms, letters, finalized "
                              "FROM contest_cycles WHERE start_ms = ? AND length_ms = ?",
                              startMs, lengthMs);
    if (!row) return std::nullopt;
    return Cycle{row->columnInt(0), row->columnInt(1),  row->columnInt(2),
                 row->columnInt(3), row->columnText(4), row->columnInt(5) != 0};
}

std::optional<std::vector<Cycle>> SqliteStore::cyclesToFinalize(std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    std::vector<Cycle> cycles;
    if (!forEachRow(
            query(*db_,
                  "SELECT id, start_ms, length_ms, conquest_ms, letters FROM contest_cycles "
                  "WHERE finalized = 0 AND start_ms + conquest_ms <= ? ORDER BY start_ms",
                  nowMs),
            [&](const Statement& r) {
                cycles.push_back({r.columnInt(0), r.columnInt(1), r.columnInt(2), r.columnInt(3),
                                  r.columnText(4), false});
            }))
        return std::nullopt;
    return cycles;
}

Found<ContestEntry> SqliteStore::addContestWords(std::int64_t cycleId, std::string_view id,
                                                 const std::vector<ScoredWord>& words,
                                                 std::string_view keyword) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return {};
    {
        const auto row =
            firstRow(*db_, "SELECT finalized FROM contest_cycles WHERE id = ?", cycleId);
        if (row.status == Status::Failed) return {};
        if (!row || row->columnInt(0) != 0) return {Status::NotFound, {}};
    }
    std::string joined;
    std::int64_t score = 0;
    bool hasRow = false;
    bool hasKeyword = false;
    {
        const auto row = firstRow(*db_,
                                  "SELECT words, score, keyword_seq FROM contest_results "
                                  "WHERE cycle_id = ? AND player_id = ?",
                                  cycleId, id);
        if (row.status == Status::Failed) return {};
        if (row) {
            hasRow = true;
            joined = row->columnText(0);
            score = row->columnInt(1);
            hasKeyword = !row->columnIsNull(2);
        }
    }
    auto merged = rules::mergeWords(std::move(joined), score, words, keyword);
    const ContestEntry& entry = merged.entry;
    const bool foundKeyword = merged.foundKeyword;
    joined = std::move(merged.joined);
    score = entry.score;
    if (entry.added == 0) return {Status::Ok, entry};  // nothing new: nothing written

    const auto seq = nextCounterLocked("contest_seq");
    if (!seq) return {};
    const auto wordCount = static_cast<std::int64_t>(entry.wordCount);
    // The moment the keyword was first found is kept once set.
    const bool written =
        hasRow ? execute(*db_,
                         "UPDATE contest_results SET words = ?, score = ?, word_count = ?, "
                         "reached_seq = ?, keyword_seq = coalesce(keyword_seq, ?) "
                         "WHERE cycle_id = ? AND player_id = ?",
                         joined, score, wordCount, *seq,
                         foundKeyword && !hasKeyword ? seq : std::nullopt, cycleId, id)
               : execute(*db_,
                         "INSERT INTO contest_results(cycle_id, player_id, score, words, "
                         "word_count, keyword_seq, reached_seq) VALUES(?, ?, ?, ?, ?, ?, ?)",
                         cycleId, id, score, joined, wordCount, foundKeyword ? seq : std::nullopt,
                         *seq);
    if (!written || !tx.commit()) return {};
    return {Status::Ok, entry};
}

std::optional<std::vector<std::string>> SqliteStore::contestWords(std::int64_t cycleId,
                                                                  std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto row =
        firstRow(*db_, "SELECT words FROM contest_results WHERE cycle_id = ? AND player_id = ?",
                 cycleId, id);
    if (row.status == Status::Failed) return std::nullopt;
    if (!row) return std::vector<std::string>{};
    return splitWords(row->columnText(0));
}

std::optional<std::vector<RankRow>> SqliteStore::cycleRanking(std::int64_t cycleId, int limit) {
    std::lock_guard lock(mutex_);
    return readRanking(query(*db_,
                             "SELECT p.id, p.publicid, p.nickname, r.score FROM contest_results r "
                             "JOIN players p ON p.id = r.player_id WHERE r.cycle_id = ? "
                             "ORDER BY r.score DESC, r.reached_seq LIMIT ?",
                             cycleId, std::max(0, limit)));
}

Found<BoardRecord> SqliteStore::cycleBest(std::int64_t cycleId) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_,
                              "SELECT r.score, p.id, p.nickname FROM contest_results r "
                              "JOIN players p ON p.id = r.player_id WHERE r.cycle_id = ? "
                              "ORDER BY r.score DESC, r.reached_seq LIMIT 1",
                              cycleId);
    if (!row) return {row.status, {}};
    return {Status::Ok, readBoardRecord(row)};
}

Found<BoardRecord> SqliteStore::boardRecord(std::string_view letters) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_,
                              "SELECT b.best_score, p.id, p.nickname FROM board_records b "
                              "JOIN players p ON p.id = b.player_id WHERE b.letters = ?",
                              letters);
    if (!row) return {row.status, {}};
    return {Status::Ok, readBoardRecord(row)};
}

Found<CycleSummary> SqliteStore::finalizeCycle(std::int64_t cycleId, std::size_t boardWordCount,
                                               const std::unordered_set<std::string>* shownWords) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return {};
    std::string letters;
    {
        const auto row =
            firstRow(*db_, "SELECT letters, finalized FROM contest_cycles WHERE id = ?", cycleId);
        if (row.status == Status::Failed) return {};
        if (!row || row->columnInt(1) != 0) return {Status::NotFound, {}};
        letters = row->columnText(0);
    }
    std::vector<rules::CycleResult> results;  // ranking order
    if (!forEachRow(
            query(*db_,
                  "SELECT player_id, score, word_count, keyword_seq, words FROM contest_results "
                  "WHERE cycle_id = ? ORDER BY score DESC, reached_seq",
                  cycleId),
            [&](const Statement& r) {
                results.push_back(rules::cycleResult(
                    r.columnText(0), r.columnInt(1), r.columnInt(2),
                    r.columnIsNull(3) ? std::nullopt : std::optional(r.columnInt(3)),
                    r.columnText(4), shownWords));
            }))
        return {};
    CycleSummary summary = rules::summarize(results, boardWordCount);
    if (!summary.master.empty()) {
        const auto record =
            firstRow(*db_, "SELECT best_score FROM board_records WHERE letters = ?", letters);
        if (record.status == Status::Failed) return {};
        summary.boardRecord = !record || summary.winnerScore > record->columnInt(0);
    }

    if (!summary.hunter.empty() &&
        !execute(*db_, "UPDATE players SET huntercount = huntercount + 1 WHERE id = ?",
                 summary.hunter))
        return {};
    if (!summary.master.empty() &&
        !execute(*db_, "UPDATE players SET mastercount = mastercount + 1 WHERE id = ?",
                 summary.master))
        return {};
    for (const auto& id : summary.legends)
        if (!execute(*db_, "UPDATE players SET legendcount = legendcount + 1 WHERE id = ?", id))
            return {};
    if (summary.boardRecord &&
        (!execute(*db_, "UPDATE players SET boardrecordcount = boardrecordcount + 1 WHERE id = ?",
                  summary.master) ||
         !execute(*db_,
                  "INSERT INTO board_records(letters, best_score, player_id, cycle_id) "
                  "VALUES(?, ?, ?, ?) ON CONFLICT(letters) DO UPDATE SET "
                  "best_score = excluded.best_score, player_id = excluded.player_id, "
                  "cycle_id = excluded.cycle_id",
                  letters, summary.winnerScore, summary.master, cycleId)))
        return {};
    // Contest points: every player's cycle score is added; the ranking order of this cycle
    // decides who of two players with equal totals reached them first.
    for (const auto& r : results) {
        if (r.score <= 0) continue;
        const auto seq = nextCounterLocked("contest_seq");
        if (!seq ||
            !execute(*db_,
                     "INSERT INTO contest_points(player_id, points, reached_seq) VALUES(?, ?, ?) "
                     "ON CONFLICT(player_id) DO UPDATE SET points = points + excluded.points, "
                     "reached_seq = excluded.reached_seq",
                     r.id, r.score, *seq))
            return {};
    }
    if (!execute(*db_, "UPDATE contest_cycles SET finalized = 1 WHERE id = ?", cycleId) ||
        !tx.commit())
        return {};
    for (const auto& r : results)
        if (r.score > 0) refreshRank(contest_, r.id);
    return {Status::Ok, std::move(summary)};
}

std::optional<std::vector<RankRow>> SqliteStore::contestTop(int limit) {
    return top(contest_, limit);
}

Found<Standing> SqliteStore::contestStanding(std::string_view id) {
    return standing(contest_, id);
}

}  // namespace server::store

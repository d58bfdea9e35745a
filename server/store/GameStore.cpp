/*
 * Keeps players, classic scores and contest cycles in one SQLite database and answers ranking
 * questions about them. GameStore::open prepares the folder, connection and schema, then loads
 * classicRanks_ and contestRanks_, the in-memory indexes that standing() consults before it falls
 * back to counting rows. Requests take mutex_, run their SQL through query(), execute(),
 * firstRow() or forEachRow(), and wrap multi-step writes in a Transaction; an index is refreshed
 * only after the commit. A contest flows from cycle() through addContestWords() to
 * finalizeCycle(), which hands out the awards and turns cycle scores into contest points. Ties are
 * settled by growing sequence numbers, the lower one ranking first.
 */
#include "server/store/GameStore.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "server/store/Sqlite.h"

namespace server::store {
namespace {

// Every statement is IF NOT EXISTS because createSchema runs this text at each start, on new and
// existing files alike. That also means a column added here does not reach a table that already
// exists; it needs an entry in kUpgrades too. The three _rank indexes follow the ORDER BY of the
// ranking queries, and the UNIQUE and PRIMARY KEY columns are the targets of the ON CONFLICT
// clauses below.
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

// Accepts a number only when it fills the whole text: "42" and "-7" parse, while "42x", " 42", ""
// and values beyond 64 bits give nullopt.
std::optional<std::int64_t> parseInt(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Narrows a 64-bit column to int without wrapping: -3 becomes 0 and 3000000000 becomes 2147483647.
int clampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}

// Reverses the comma joining done in addContestWords. Empty pieces are dropped, so "CAT,,DOG"
// gives CAT and DOG, and an empty text gives an empty list.
std::vector<std::string> splitWords(std::string_view joined) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < joined.size()) {
        std::size_t comma = joined.find(',', start);
        // The last word has no comma after it. Taking the end of the text as its comma lets the
        // same step cut it out, and start then lies past the end, which stops the loop.
        if (comma == std::string_view::npos) comma = joined.size();
        if (comma > start) out.emplace_back(joined.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// --- queries: prepare, bind every parameter in order, step, check ---------------------------

void bindParam(Statement& s, int index, std::int64_t value) {
    s.bind(index, value);
}
void bindParam(Statement& s, int index, std::string_view value) {
    s.bind(index, value);
}
// Lets a caller pass a column that may be NULL in the same parameter list as the others, as
// addContestWords does for keyword_seq.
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
        // SQLite numbers parameters from 1, so the index is raised before each bind. The comma
        // fold runs left to right, which ties the order of the arguments to the order of the
        // question marks in the SQL.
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
    // Holds the statement for as long as the row is being read, so the columns must be taken
    // before the FirstRow goes out of scope. Several callers put it in a block of its own to end
    // that use before they write.
    Connection::Use q;
    Status status;
    // True only for Ok. Callers that treat a missing row differently from an error have to look at
    // status, since both test as false here.
    explicit operator bool() const { return status == Status::Ok; }
    const Statement* operator->() const { return q.operator->(); }
};

// Only the first step is made, so further rows of the query are never looked at. When the
// statement could not be prepared, q is empty and must not be read through, which the Failed
// status signals.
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
    // An empty q means query() could not prepare the statement, so callers can pass its result
    // straight in without a check of their own.
    if (!q) return false;
    for (;;) {
        const auto s = q->step();
        // An error can come after some rows were already handed over. What `read` has collected by
        // then is incomplete, so callers discard it when the result is false.
        if (s == Statement::Step::Error) return false;
        if (s == Statement::Step::Done) return true;
        read(std::as_const(*q));
    }
}

// Columns are read by position, so each query passed in has to select player id, public id,
// nickname and score in that order. No rows gives an empty list; nullopt is kept for a failed
// query.
std::optional<std::vector<RankRow>> readRanking(Connection::Use q) {
    std::vector<RankRow> rows;
    if (!forEachRow(std::move(q), [&](const Statement& r) {
            rows.push_back({r.columnText(0), r.columnText(1), r.columnText(2), r.columnInt(3)});
        }))
        return std::nullopt;
    return rows;
}

// Needs a row whose status is Ok and whose columns are score, player id and nickname, the order
// that cycleBest and boardRecord select.
BoardRecord readBoardRecord(const FirstRow& row) {
    return {row->columnInt(0), row->columnText(1), row->columnText(2)};
}

constexpr const char* kKnownPlayer = "SELECT 1 FROM players WHERE id = ?";
// Inserts or overwrites, so the first write of a key and later ones go the same way. setMeta, the
// counters and the schema version all use it.
constexpr const char* kSetMeta =
    "INSERT INTO meta(key, value) VALUES(?, ?) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

GameStore::GameStore(std::unique_ptr<Connection> connection)
    : db_(std::move(connection)), publicIds_(std::random_device{}()) {}

// Defined here, where Sqlite.h is included, because destroying the unique_ptr needs the complete
// Connection type.
GameStore::~GameStore() = default;

std::unique_ptr<GameStore> GameStore::open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Creating a folder that already exists is not an error, so is_directory has the final word on
    // whether the path can be used.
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
        // Rankings count index entries: keep the pages in memory (64 MiB cache, file mapped).
        !connection->exec("PRAGMA cache_size=-65536") ||
        !connection->exec("PRAGMA mmap_size=268435456")) {
        return nullptr;
    }
    std::unique_ptr<GameStore> store(new GameStore(std::move(connection)));
    // The tables must exist before loadRanks reads them, hence this order. Neither call takes
    // mutex_, as no one else has the store yet.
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
// Ties the list to the version number: raising kSchemaVersion without adding an upgrade, or the
// reverse, stops the build. One entry goes with version 2.
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

// Works out whether the file is new, old, current or too new, upgrades it if needed and records
// the version, all inside one transaction that is committed as the last step. The new version
// number therefore never lands in the file without the table changes it stands for.
bool GameStore::createSchema() {
    Transaction tx(*db_);
    if (!tx.ok()) return false;
    // A file without a players table is new: it is given the newest schema at once.
    const auto existing =
        firstRow(*db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'players'");
    if (existing.status == Status::Failed) return false;
    const bool fresh = existing.status == Status::NotFound;
    // A new file starts at the newest version, so the upgrade loop below does not run for it; its
    // ALTER statements would have no table to change.
    std::int64_t version = kSchemaVersion;
    if (!fresh) {
        const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = 'schema_version'");
        if (row.status == Status::Failed) return false;
        // A missing row and a text that is not a number both end up as nullopt and are refused
        // below, rather than guessing a version and altering tables on the strength of it.
        const auto stored = row ? parseInt(row->columnText(0)) : std::nullopt;
        // Checked before anything is changed, so data from a newer server is left as it was found.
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
        // Entry version - 1 leads from `version` to the next one: a file at version 1 runs
        // kUpgrades[0] and is then at 2. The order matters because each entry expects the tables
        // as the one before left them.
        if (!db_->exec(kUpgrades[version - 1])) return false;
        engine::log::info("store: upgraded the data to schema " + std::to_string(version + 1));
    }
    if (!db_->exec(kSchema)) return false;
    // Without this the next start would run the same upgrade again, and adding a column that
    // already exists is an error in SQLite.
    if (!execute(*db_, kSetMeta, "schema_version", std::to_string(kSchemaVersion))) return false;
    return tx.commit();
}

// The SQL of one ranking. Every query reads its table only; the players' rows are joined
// for the top rows alone.
struct RankingSql {
    // loadRanks reads these three columns by position, so both rankings must select them in this
    // order.
    const char* all;       // player_id, score, seq of every ranked player
    const char* one;       // score, seq of one player
    // Points shown and ranking score are separate columns because classic shows the total but
    // ranks by the best game. The contest query selects points twice to keep the same layout.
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

// Empties and refills both indexes from their tables. It takes no lock itself: open() calls it
// before the store is shared, and refreshRank() calls it while its caller holds mutex_.
bool GameStore::loadRanks() {
    const std::pair<RankIndex*, const RankingSql*> rankings[] = {
        {&classicRanks_, &kClassicRanking},
        {&contestRanks_, &kContestRanking},
    };
    for (const auto& [index, sql] : rankings) {
        index->clear();
        RankIndex& filled = *index;  // a lambda cannot capture a binding with clang before 16
        if (!forEachRow(query(*db_, sql->all), [&](const Statement& r) {
                filled.set(r.columnText(0), r.columnInt(1), r.columnInt(2));
            }))
            return false;
    }
    return true;
}

// Reads the committed row back instead of taking the score from the caller, because the SQL
// decides what is stored: a classic game below the player's best leaves best_score as it was. The
// caller holds mutex_ and has already committed.
void GameStore::refreshRank(RankIndex& index, const RankingSql& sql, const std::string& id) {
    if (const auto row = firstRow(*db_, sql.one, id)) {
        index.set(id, row->columnInt(0), row->columnInt(1));
        return;
    }
    // The write is committed but could not be read back: rebuild the index from the table.
    engine::log::error("store: rank of a player could not be read back; rebuilding the rankings");
    loadRanks();
}

std::optional<std::vector<RankRow>> GameStore::top(const RankingSql& sql, int limit) {
    std::lock_guard lock(mutex_);
    // SQLite takes a negative LIMIT as no limit at all. Raising it to 0 makes a limit of -1 give
    // an empty list instead of the whole table.
    return readRanking(query(*db_, sql.top, std::max(0, limit)));
}

// The points always come from the table; only the rank comes from the index, where a result above
// 0 means the player was found. A player without a row in the ranking's table gets NotFound.
Found<Standing> GameStore::standing(const RankIndex& index, const RankingSql& sql,
                                    std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_, sql.standing, id);
    if (!row) return {row.status, {}};
    const std::int64_t points = row->columnInt(0);
    if (const auto rank = index.rankOf(std::string(id)); rank > 0)
        return {Status::Ok, {clampInt(rank), points}};
    // Not in the index (a write that could not be read back, or more players than the
    // index holds): count the rows ahead.
    const auto higher = firstRow(*db_, sql.higher, row->columnInt(1));
    if (!higher) return {};
    const auto tied = firstRow(*db_, sql.tied, row->columnInt(1), row->columnInt(2));
    if (!tied) return {};
    // Everyone with a higher score is ahead, and so is everyone who reached the same score
    // earlier. With two players higher and one tied but earlier, the rank is 2 + 1 + 1 = 4.
    return {Status::Ok, {clampInt(higher->columnInt(0) + tied->columnInt(0) + 1), points}};
}

// --- meta ---------------------------------------------------------------------------------

Found<std::string> GameStore::meta(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = ?", key);
    if (!row) return {row.status, {}};
    return {Status::Ok, row->columnText(0)};
}

// The meta table also holds schema_version and contest_seq, so keys chosen by callers share one
// namespace with them.
Status GameStore::setMeta(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    return execute(*db_, kSetMeta, key, value) ? Status::Ok : Status::Failed;
}

// Reads the counter, adds one, stores it and returns the new value: "41" becomes 42, and a key
// that does not exist yet gives 1. The caller must hold mutex_ and have a transaction open, so
// that the number is committed together with the rows that use it.
std::optional<std::int64_t> GameStore::nextCounterLocked(std::string_view key) {
    std::int64_t value = 0;
    {
        const auto row = firstRow(*db_, "SELECT value FROM meta WHERE key = ?", key);
        if (row.status == Status::Failed) return std::nullopt;
        if (row) {
            const auto stored = parseInt(row->columnText(0));
            // A text that is no number is left in place and reported. Starting again from 0 would
            // hand out numbers that were used before.
            if (!stored) {
                engine::log::error("store: counter " + std::string(key) + " is not a number");
                return std::nullopt;
            }
            value = *stored;
        }
    }
    // Tested before the increment because signed overflow is undefined in C++.
    if (value == INT64_MAX) {
        engine::log::error("store: counter " + std::string(key) + " is exhausted");
        return std::nullopt;
    }
    ++value;
    if (!execute(*db_, kSetMeta, key, std::to_string(value))) return std::nullopt;
    return value;
}

std::optional<std::int64_t> GameStore::nextCounter(std::string_view key) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return std::nullopt;
    const auto value = nextCounterLocked(key);
    // The number is returned only once it is committed, so a caller never gets one that the
    // database does not remember.
    if (!value || !tx.commit()) return std::nullopt;
    return value;
}

// --- players ------------------------------------------------------------------------------

std::string GameStore::newPublicId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "p";
    // Two 64-bit draws of 16 hex digits each, lowest four bits first, make an id of "p" plus 32
    // digits. The generator is shared state, so the caller has to hold mutex_, as createPlayer
    // does.
    for (int part = 0; part < 2; ++part) {
        std::uint64_t bits = publicIds_();
        for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

// An existing id is left untouched, nickname included, and reported as Exists. The conflict clause
// covers only id, so a clash on the UNIQUE publicid counts as a failed statement and gives Failed.
Created GameStore::createPlayer(std::string_view id, std::string_view nickname) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "INSERT INTO players(id, publicid, nickname) VALUES(?, ?, ?) "
                 "ON CONFLICT(id) DO NOTHING",
                 id, newPublicId(), nickname))
        return Created::Failed;
    // The insert touches one row or, when the id was taken, none. changes() speaks of the latest
    // write on the connection, so it has to be read before another one and under the same lock.
    return db_->changes() == 1 ? Created::Created : Created::Exists;
}

Found<Player> GameStore::player(std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_,
                              "SELECT id, publicid, nickname, coins, huntercount, mastercount, "
                              "legendcount, boardrecordcount FROM players WHERE id = ?",
                              id);
    if (!row) return {row.status, {}};
    Player p;
    p.id = row->columnText(0);
    p.publicId = row->columnText(1);
    p.nickname = row->columnText(2);
    // Coins are taken over as the full 64-bit value, unlike the award counts below, which are
    // clamped to the range of int.
    p.coins = row->columnInt(3);
    p.huntercount = clampInt(row->columnInt(4));
    p.mastercount = clampInt(row->columnInt(5));
    p.legendcount = clampInt(row->columnInt(6));
    p.boardrecordcount = clampInt(row->columnInt(7));
    return {Status::Ok, std::move(p)};
}

// A player without a digest is still found: the NULL column comes back as an empty string with Ok,
// whereas NotFound means there is no such player.
Found<PlayerSecret> GameStore::playerSecret(std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto row =
        firstRow(*db_, "SELECT secret_digest, secret_confirmed FROM players WHERE id = ?", id);
    if (!row) return {row.status, {}};
    return {Status::Ok,
            {row->columnIsNull(0) ? std::string() : row->columnText(0), row->columnInt(1) != 0}};
}

// A digest can be replaced as often as needed until it is confirmed, after which the WHERE clause
// matches nothing. NotFound therefore means either an unknown player or one whose secret is
// already confirmed.
Status GameStore::setSecretDigest(std::string_view id, std::string_view digest) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "UPDATE players SET secret_digest = ?, secret_confirmed = 0 "
                 "WHERE id = ? AND secret_confirmed = 0",
                 digest, id))
        return Status::Failed;
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

// Confirms only the digest that is stored now, so a confirmation for one that has since been
// replaced changes nothing. Confirming a second time also gives NotFound, because the row no
// longer has secret_confirmed = 0.
Status GameStore::confirmSecret(std::string_view id, std::string_view digest) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "UPDATE players SET secret_confirmed = 1 "
                 "WHERE id = ? AND secret_digest = ? AND secret_confirmed = 0",
                 id, digest))
        return Status::Failed;
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

Status GameStore::setNickname(std::string_view id, std::string_view nickname) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_, "UPDATE players SET nickname = ? WHERE id = ?", nickname, id))
        return Status::Failed;
    // SQLite counts a row that matched even if the new value equals the old one, so setting the
    // same nickname again is Ok and NotFound means an unknown id.
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

// Replaces the balance rather than adding to it, and stores the value as given, with no range
// check.
Status GameStore::setCoins(std::string_view id, std::int64_t coins) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_, "UPDATE players SET coins = ? WHERE id = ?", coins, id))
        return Status::Failed;
    return db_->changes() == 1 ? Status::Ok : Status::NotFound;
}

// --- classic ------------------------------------------------------------------------------

constexpr const char* kLastClassicGame =
    "SELECT game_number, max_score, submitted FROM classic_issued WHERE player_id = ?";

// Each player has one row here, so issuing a game replaces the previous one and clears its
// submitted mark. A game that was not submitted by then can no longer be.
Status GameStore::issueClassicGame(std::string_view id, std::int64_t gameNumber,
                                   std::int64_t maxScore) {
    std::lock_guard lock(mutex_);
    // Asked first so that an unknown player gives NotFound; the insert alone would break the
    // foreign key and look like any other failure.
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

Found<IssuedGame> GameStore::lastClassicGame(std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_, kLastClassicGame, id);
    if (!row) return {row.status, {}};
    return {Status::Ok, {row->columnInt(0), row->columnInt(1), row->columnInt(2) != 0}};
}

// Accepts one score for the game issued last. The total and the game count grow with each accepted
// score, while best_score and best_seq change only on a strictly higher one: with a best of 40
// from game 3, another 40 in game 5 adds 40 to the total but keeps best_seq at 3. SQLite evaluates
// all SET expressions against the old row, so best_seq still compares with the previous best.
ClassicSubmit GameStore::submitClassicScore(std::string_view id, std::int64_t score) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return ClassicSubmit::Failed;
    if (const auto known = firstRow(*db_, kKnownPlayer, id); !known)
        return known.status == Status::NotFound ? ClassicSubmit::UnknownPlayer
                                                : ClassicSubmit::Failed;
    IssuedGame game;
    {
        const auto row = firstRow(*db_, kLastClassicGame, id);
        if (!row)
            return row.status == Status::NotFound ? ClassicSubmit::NoGame : ClassicSubmit::Failed;
        game = {row->columnInt(0), row->columnInt(1), row->columnInt(2) != 0};
    }
    // The mark is set in the same transaction as the result below, so a repeated request cannot
    // add the same game to the total twice.
    if (game.submitted) return ClassicSubmit::AlreadySubmitted;
    // Both ends are allowed: 0 and exactly maxScore are recorded. A refused score does not use the
    // game up, as nothing has been written yet.
    if (score < 0 || score > game.maxScore) return ClassicSubmit::OverMaximum;
    // best_seq: the number of the game that set the best score, so of two equal bests the
    // one reached first ranks higher.
    if (!execute(*db_,
                 "INSERT INTO classic_results(player_id, best_score, total_score, games, best_seq) "
                 "VALUES(?1, ?2, ?2, 1, ?3) ON CONFLICT(player_id) DO UPDATE SET "
                 "best_seq = CASE WHEN ?2 > best_score THEN ?3 ELSE best_seq END, "
                 "best_score = max(best_score, ?2), "
                 "total_score = total_score + ?2, games = games + 1",
                 id, score, game.gameNumber) ||
        !execute(*db_, "UPDATE classic_issued SET submitted = 1 WHERE player_id = ?", id) ||
        !tx.commit())
        return ClassicSubmit::Failed;
    // Done after the commit so that the index never shows a score the database did not keep. The
    // score counts as recorded whatever happens here.
    refreshRank(classicRanks_, kClassicRanking, std::string(id));
    return ClassicSubmit::Recorded;
}

std::optional<std::vector<RankRow>> GameStore::classicTop(int limit) {
    return top(kClassicRanking, limit);
}

Found<Standing> GameStore::classicStanding(std::string_view id) {
    return standing(classicRanks_, kClassicRanking, id);
}

// --- contest ------------------------------------------------------------------------------

std::optional<Cycle> GameStore::cycle(std::int64_t startMs, std::int64_t lengthMs,
                                      std::int64_t conquestMs, std::string_view letters) {
    std::lock_guard lock(mutex_);
    if (!execute(*db_,
                 "INSERT INTO contest_cycles(start_ms, length_ms, conquest_ms, letters) "
                 "VALUES(?, ?, ?, ?) ON CONFLICT(start_ms, length_ms) DO NOTHING",
                 startMs, lengthMs, conquestMs, letters))
        return std::nullopt;
    // Read back instead of built from the arguments, because start and length alone identify a
    // cycle. If it was first stored with the letters "ABCD", a later call with "WXYZ" for the same
    // start and length still returns "ABCD", along with the stored conquest time and finalized
    // flag.
    const auto row = firstRow(*db_,
                              "SELECT id, start_ms, length_ms, conquest_ms, letters, finalized "
                              "FROM contest_cycles WHERE start_ms = ? AND length_ms = ?",
                              startMs, lengthMs);
    if (!row) return std::nullopt;
    return Cycle{row->columnInt(0), row->columnInt(1),  row->columnInt(2),
                 row->columnInt(3), row->columnText(4), row->columnInt(5) != 0};
}

// A cycle is due once its conquest time is over, not its full length: with start 1000 and conquest
// 500 it is listed from 1500 on. Oldest first matters to a caller that finalizes in this order,
// since contest points are then numbered in the order of the cycles.
std::optional<std::vector<Cycle>> GameStore::cyclesToFinalize(std::int64_t nowMs) {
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

// Merges new words into the player's entry for an open cycle. With "CAT,DOG" and score 5 stored,
// sending CAT for 3 and BIRD for 4 twice stores "CAT,DOG,BIRD", score 9 and reports one word
// added. An unknown or finalized cycle gives NotFound.
Found<ContestEntry> GameStore::addContestWords(std::int64_t cycleId, std::string_view id,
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
    std::vector<std::string> previous;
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
            previous = splitWords(joined);
        }
    }
    // Starts with the stored words and takes in each accepted one, so it catches both words sent
    // in an earlier call and repeats within this one. Its final size is the player's word count.
    std::unordered_set<std::string> known(previous.begin(), previous.end());
    ContestEntry entry;
    bool foundKeyword = false;
    for (const auto& w : words) {
        // Words are stored joined by commas, so one containing a comma would come back from
        // splitWords as two, and an empty one would vanish.
        if (w.word.empty() || w.word.find(',') != std::string::npos) continue;
        if (!known.insert(w.word).second) continue;
        if (!joined.empty()) joined += ',';
        joined += w.word;
        // Negative points count as 0, so a score never goes down.
        score += std::max(0, w.points);
        ++entry.added;
        if (!keyword.empty() && w.word == keyword) foundKeyword = true;
    }
    entry.score = score;
    entry.wordCount = known.size();
    // Returning before a sequence number is drawn also keeps the player's place: sending old words
    // again does not move reached_seq behind a rival with the same score.
    if (entry.added == 0) return {Status::Ok, entry};  // nothing new: nothing written

    // One number serves as both reached_seq and keyword_seq. finalizeCycle draws from the same
    // counter, which is fine because the numbers are only compared, and gaps do not matter.
    const auto seq = nextCounterLocked("contest_seq");
    if (!seq) return {};
    // The two statements below bind by position and list their columns in different orders: the
    // update takes words before score, the insert takes score before words.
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

std::optional<std::vector<std::string>> GameStore::contestWords(std::int64_t cycleId,
                                                                std::string_view id) {
    std::lock_guard lock(mutex_);
    const auto row =
        firstRow(*db_, "SELECT words FROM contest_results WHERE cycle_id = ? AND player_id = ?",
                 cycleId, id);
    if (row.status == Status::Failed) return std::nullopt;
    // A player who has sent nothing and a cycle that does not exist both give an empty list;
    // nullopt is kept for a failed read.
    if (!row) return std::vector<std::string>{};
    return splitWords(row->columnText(0));
}

// Reads contest_results directly, so it works while a cycle is running as well as after it was
// finalized. Equal scores are ordered by who got there first.
std::optional<std::vector<RankRow>> GameStore::cycleRanking(std::int64_t cycleId, int limit) {
    std::lock_guard lock(mutex_);
    return readRanking(query(*db_,
                             "SELECT p.id, p.publicid, p.nickname, r.score FROM contest_results r "
                             "JOIN players p ON p.id = r.player_id WHERE r.cycle_id = ? "
                             "ORDER BY r.score DESC, r.reached_seq LIMIT ?",
                             cycleId, std::max(0, limit)));
}

// Uses the order of cycleRanking, so it agrees with the first row there. It also returns an entry
// with score 0, which finalizeCycle would not make the master.
Found<BoardRecord> GameStore::cycleBest(std::int64_t cycleId) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_,
                              "SELECT r.score, p.id, p.nickname FROM contest_results r "
                              "JOIN players p ON p.id = r.player_id WHERE r.cycle_id = ? "
                              "ORDER BY r.score DESC, r.reached_seq LIMIT 1",
                              cycleId);
    if (!row) return {row.status, {}};
    return {Status::Ok, readBoardRecord(row)};
}

// The letters must match the stored text exactly. Records appear only when a cycle is finalized,
// so a running cycle has no effect here.
Found<BoardRecord> GameStore::boardRecord(std::string_view letters) {
    std::lock_guard lock(mutex_);
    const auto row = firstRow(*db_,
                              "SELECT b.best_score, p.id, p.nickname FROM board_records b "
                              "JOIN players p ON p.id = b.player_id WHERE b.letters = ?",
                              letters);
    if (!row) return {row.status, {}};
    return {Status::Ok, readBoardRecord(row)};
}

// Ranks the players, picks the awards, then writes counts, board record, points and the finalized
// flag in one transaction. Whether the cycle is over is not checked here; the caller chooses it,
// for instance from cyclesToFinalize. mutex_ is held throughout, so no words can be added between
// the ranking and the flag.
Found<CycleSummary> GameStore::finalizeCycle(std::int64_t cycleId, std::size_t boardWordCount,
                                             const std::unordered_set<std::string>* shownWords) {
    std::lock_guard lock(mutex_);
    Transaction tx(*db_);
    if (!tx.ok()) return {};
    std::string letters;
    {
        const auto row =
            firstRow(*db_, "SELECT letters, finalized FROM contest_cycles WHERE id = ?", cycleId);
        if (row.status == Status::Failed) return {};
        // The flag makes this a one-time step: a second call gives NotFound and no award or point
        // is counted twice.
        if (!row || row->columnInt(1) != 0) return {Status::NotFound, {}};
        letters = row->columnText(0);
    }
    struct Result {
        std::string id;
        std::int64_t score;
        std::int64_t wordCount;
        std::optional<std::int64_t> keywordSeq;
    };
    std::vector<Result> results;  // ranking order
    if (!forEachRow(
            query(*db_,
                  "SELECT player_id, score, word_count, keyword_seq, words FROM contest_results "
                  "WHERE cycle_id = ? ORDER BY score DESC, reached_seq",
                  cycleId),
            [&](const Statement& r) {
                Result result{r.columnText(0), r.columnInt(1), r.columnInt(2), std::nullopt};
                if (!r.columnIsNull(3)) result.keywordSeq = r.columnInt(3);
                // With a set of shown words the stored word_count is replaced by the number of
                // found words in that set. On a board of 3 shown words, a player with 4 words of
                // which 2 are shown counts as 2 and is no legend; with a null set the same player
                // counts as 4 and is one.
                if (shownWords != nullptr) {
                    // Extra words count as found but not towards "every word found".
                    const auto found = splitWords(r.columnText(4));
                    result.wordCount = std::count_if(
                        found.begin(), found.end(),
                        [&](const std::string& w) { return shownWords->count(w) != 0; });
                }
                results.push_back(std::move(result));
            }))
        return {};
    CycleSummary summary;
    summary.players = results.size();
    std::optional<std::int64_t> firstKeyword;
    for (const auto& r : results) {
        // The results are in score order, so the earliest keyword has to be searched for: with 12
        // for the first player and 9 for the second, the second becomes the hunter.
        if (r.keywordSeq && (!firstKeyword || *r.keywordSeq < *firstKeyword)) {
            firstKeyword = r.keywordSeq;
            summary.hunter = r.id;
        }
        // A word count of 0 turns this award off, as otherwise every player would reach it. Any
        // number of players can earn it in one cycle.
        if (boardWordCount > 0 && r.wordCount >= static_cast<std::int64_t>(boardWordCount))
            summary.legends.push_back(r.id);
    }
    // The first result is the best one because of the query's order. A cycle without entries, or
    // with a best score of 0, gets neither a master nor a board record.
    if (!results.empty() && results.front().score > 0) {
        summary.master = results.front().id;
        summary.winnerScore = results.front().score;
        const auto record =
            firstRow(*db_, "SELECT best_score FROM board_records WHERE letters = ?", letters);
        if (record.status == Status::Failed) return {};
        // Letters without a record get one at once. An equal score is not enough, so the earlier
        // holder keeps the record.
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
    // boardRecord is set only next to master, so the player id used in both statements is present.
    // The old record for these letters is overwritten, not kept beside the new one.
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
        // Players without points get no row, so contestStanding gives NotFound for someone who has
        // never scored in a finalized cycle.
        if (r.score <= 0) continue;
        // Drawn once per player in ranking order. If two players both reach 30 points in this
        // cycle, the one ranked higher in it gets, say, 101 and the other 102, and so stands ahead
        // in the contest ranking.
        const auto seq = nextCounterLocked("contest_seq");
        if (!seq ||
            !execute(*db_,
                     "INSERT INTO contest_points(player_id, points, reached_seq) VALUES(?, ?, ?) "
                     "ON CONFLICT(player_id) DO UPDATE SET points = points + excluded.points, "
                     "reached_seq = excluded.reached_seq",
                     r.id, r.score, *seq))
            return {};
    }
    // Committed together with the awards and points, so a cycle is never marked finalized without
    // them or paid out while still open.
    if (!execute(*db_, "UPDATE contest_cycles SET finalized = 1 WHERE id = ?", cycleId) ||
        !tx.commit())
        return {};
    // Skips the same players as the points loop, since their totals did not change. Waiting until
    // the commit keeps uncommitted totals out of contestRanks_.
    for (const auto& r : results)
        if (r.score > 0) refreshRank(contestRanks_, kContestRanking, r.id);
    return {Status::Ok, std::move(summary)};
}

std::optional<std::vector<RankRow>> GameStore::contestTop(int limit) {
    return top(kContestRanking, limit);
}

// Only finalized cycles count here; the score of a running one is seen through cycleRanking.
Found<Standing> GameStore::contestStanding(std::string_view id) {
    return standing(contestRanks_, kContestRanking, id);
}

}  // namespace server::store

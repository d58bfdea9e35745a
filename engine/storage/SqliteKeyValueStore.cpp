#include "engine/storage/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Marks the file as ours ("LXTN"), so a foreign SQLite file at our path is recognised.
constexpr int kApplicationId = 0x4C58544E;
constexpr int kTypeInt = 0;
constexpr int kTypeString = 1;
// A key plus value above this size is refused when set: the store holds preferences and
// saved answers, and one oversized entry must not make every later save fail.
constexpr std::size_t kMaxEntryBytes = 16u * 1024u * 1024u;

// One prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql, int& rc) {
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (!text || bytes <= 0) return {};
    return std::string(text, static_cast<std::size_t>(bytes));
}

// Runs a statement without rows to read (or whose rows are not needed).
int execute(sqlite3* db, const char* sql) {
    int rc = SQLITE_OK;
    Statement stmt(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that yields one value in its first row; `out` receives it as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    int rc = SQLITE_OK;
    Statement stmt(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        out = columnText(stmt.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isContentError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our fixed statements only fail this way on a foreign schema
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string timeSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local) == 0) return "unknown";
    return buf;
}

// A file path as the path part of an SQLite URI: '?', '#' and '%' (and anything outside
// printable ASCII) percent-encoded.
std::string uriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The bound text must outlive the step; every caller keeps it alive until then.
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& file) : file_(file) {
    std::string message;
    OpenOutcome outcome = tryOpen(message);
    if (outcome == OpenOutcome::NotAStore) {
        std::string target;
        if (!moveAside(target, message)) {
            log::error("Key-value store " + file_.string() + " is unreadable (" + message +
                       "); keeping settings in memory only for this run");
            return;
        }
        log::error("Key-value store " + file_.string() + " is unreadable (" + message +
                   "); moved it to " + target + " and started a fresh store");
        outcome = tryOpen(message);
    }
    if (outcome == OpenOutcome::Unusable) {
        // The file may still be readable (a read-only data folder, a read-only file): the
        // saved values are read, and the run keeps its changes in memory.
        std::string readMessage;
        if (tryOpenReadOnly(readMessage) == OpenOutcome::Ok) {
            log::error("Key-value store " + file_.string() + " can only be read (" + message +
                       "); changes are kept in memory only for this run");
            return;
        }
    }
    if (outcome != OpenOutcome::Ok) {
        closeDb();
        values_.clear();
        log::error("Key-value store " + file_.string() + " cannot be used (" + message +
                   "); keeping settings in memory only for this run");
    }
}

SqliteKeyValueStore::OpenOutcome SqliteKeyValueStore::tryOpenReadOnly(std::string& message) {
    closeDb();
    values_.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return OpenOutcome::Unusable;
    // A WAL file needs its index beside it; where none can be created, the file is read as
    // it stands (its last checkpoint: the store checkpoints when it closes).
    const std::string uri = "file:" + uriPath(file_.string());
    for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
        int rc =
            sqlite3_open_v2(name.c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string appId;
        if (rc == SQLITE_OK) rc = queryText(db_, "PRAGMA application_id", appId);
        if (rc == SQLITE_OK && appId != std::to_string(kApplicationId)) {
            message = "not a key-value store file";
            closeDb();
            return OpenOutcome::NotAStore;
        }
        if (rc == SQLITE_OK) rc = loadEntries();
        if (rc == SQLITE_OK) {
            readOnly_ = true;
            return OpenOutcome::Ok;
        }
        message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDb();
        values_.clear();
    }
    return OpenOutcome::Unusable;
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    save();
    closeDb();
}

SqliteKeyValueStore::OpenOutcome SqliteKeyValueStore::tryOpen(std::string& message) {
    closeDb();
    values_.clear();
    auto fail = [&](int rc) {
        message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const bool content = isContentError(rc);
        closeDb();
        values_.clear();
        return content ? OpenOutcome::NotAStore : OpenOutcome::Unusable;
    };

    int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);

    // Everything is checked before anything is written, so a file that turns out not to be
    // a store is moved aside exactly as it was found. That includes closing: the last
    // connection to close would copy a -wal beside the file into it and delete the -wal, so
    // that checkpoint is off until the file is known to be a store.
    if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)) != SQLITE_OK)
        return fail(rc);
    std::string appId;
    if ((rc = queryText(db_, "PRAGMA application_id", appId)) != SQLITE_OK) return fail(rc);
    const bool fresh = appId == "0";
    if (!fresh && appId != std::to_string(kApplicationId)) {
        message = "not a key-value store file";
        closeDb();
        return OpenOutcome::NotAStore;
    }
    if (fresh) {
        // A file without our mark is only taken over when it holds nothing but (at most) our
        // own table: another program's database is never written into.
        std::string foreignTables;
        rc = queryText(db_,
                       "SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND "
                       "name <> 'kv' AND name NOT LIKE 'sqlite_%'",
                       foreignTables);
        if (rc != SQLITE_OK) return fail(rc);
        if (foreignTables != "0") {
            message = "another program's database";
            closeDb();
            return OpenOutcome::NotAStore;
        }
    }
    std::string check;
    if ((rc = queryText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        message = "damaged: " + check;
        closeDb();
        return OpenOutcome::NotAStore;
    }
    std::string hasTable;
    rc = queryText(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='kv'",
                   hasTable);
    if (rc != SQLITE_OK) return fail(rc);
    if (hasTable != "0" && (rc = loadEntries()) != SQLITE_OK) return fail(rc);

    // WAL with full sync: a committed save survives a crash or power cut, and a torn write
    // is rolled back on the next open. A file system without WAL keeps the rollback journal.
    std::string mode;
    if ((rc = queryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
    if ((rc = execute(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    rc = execute(db_,
                 "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, "
                 "type INTEGER NOT NULL, ival INTEGER, sval TEXT) WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail(rc);
    if (fresh) {
        const std::string sql = "PRAGMA application_id=" + std::to_string(kApplicationId);
        if ((rc = execute(db_, sql.c_str())) != SQLITE_OK) return fail(rc);
    }
    // Our store: closing checkpoints again, so the file holds every save on its own.
    if ((rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr)) != SQLITE_OK)
        return fail(rc);
    return OpenOutcome::Ok;
}

int SqliteKeyValueStore::loadEntries() {
    int rc = SQLITE_OK;
    Statement select(db_, "SELECT key, type, ival, sval FROM kv", rc);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        // Stored data is untrusted: a row of the wrong shape is skipped, not trusted.
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key = columnText(s, 0);
        const std::int64_t type = sqlite3_column_int64(s, 1);
        if (type == kTypeInt && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
            const std::int64_t v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                values_.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
                continue;
            }
        } else if (type == kTypeString && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
            values_.insert_or_assign(std::move(key), columnText(s, 3));
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) return rc;
    if (skipped > 0)
        log::error("Key-value store " + file_.string() + ": skipped " + std::to_string(skipped) +
                   " unreadable entries");
    return SQLITE_OK;
}

void SqliteKeyValueStore::closeDb() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteKeyValueStore::moveAside(std::string& target, std::string& message) {
    closeDb();
    namespace fs = std::filesystem;
    std::error_code ec;
    // A name that does not exist yet, so an earlier broken file is never overwritten.
    const std::string base = file_.string() + ".broken-" + timeSuffix();
    target = base;
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);

    fs::rename(file_, target, ec);
    if (ec) {
        message += ", and it could not be moved aside: " + ec.message();
        return false;
    }
    // The journal files belong to the broken file; left in place they would be replayed
    // into the fresh store.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const fs::path from = file_.string() + side;
        if (fs::exists(from, ec)) fs::rename(from, target + side, ec);
    }
    return true;
}

std::int32_t SqliteKeyValueStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return defaultValue;
}

std::string SqliteKeyValueStore::getString(std::string_view key,
                                           std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void SqliteKeyValueStore::setInt(std::string_view key, std::int32_t value) {
    setValue(key, value);
}

void SqliteKeyValueStore::setString(std::string_view key, std::string_view value) {
    if (key.size() + value.size() > kMaxEntryBytes) {
        log::error("Key-value store: value of " + std::to_string(value.size()) +
                   " bytes is too large; not stored");
        return;
    }
    setValue(key, std::string(value));
}

void SqliteKeyValueStore::setValue(std::string_view key, Value value) {
    if (key.size() > kMaxEntryBytes) {
        log::error("Key-value store: key too large; not stored");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

bool SqliteKeyValueStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SqliteKeyValueStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SqliteKeyValueStore::deleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

void SqliteKeyValueStore::save() {
    if (!db_ || (pending_.empty() && !clearAll_)) return;
    if (readOnly_) {
        // The changes stay pending and in memory; each save says once that it failed.
        log::error("Key-value store: saving failed: " + file_.string() + " can only be read");
        return;
    }

    int rc = execute(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        log::error(std::string("Key-value store: saving failed: ") + sqlite3_errmsg(db_));
        return;
    }
    auto failed = [&]() {
        const std::string message = sqlite3_errmsg(db_);
        execute(db_, "ROLLBACK");
        // The pending changes are kept, so the next save tries again.
        log::error("Key-value store: saving failed: " + message);
    };

    if (clearAll_ && (rc = execute(db_, "DELETE FROM kv")) != SQLITE_OK) return failed();

    Statement upsert(
        db_, "INSERT OR REPLACE INTO kv (key, type, ival, sval) VALUES (?1, ?2, ?3, ?4)", rc);
    if (rc != SQLITE_OK) return failed();
    Statement remove(db_, "DELETE FROM kv WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return failed();

    for (const auto& [key, change] : pending_) {
        sqlite3_stmt* s = change ? upsert.get() : remove.get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        bool bound = bindText(s, 1, key);
        if (change) {
            if (const auto* i = std::get_if<std::int32_t>(&*change)) {
                bound = bound && sqlite3_bind_int(s, 2, kTypeInt) == SQLITE_OK &&
                        sqlite3_bind_int(s, 3, *i) == SQLITE_OK &&
                        sqlite3_bind_null(s, 4) == SQLITE_OK;
            } else {
                bound = bound && sqlite3_bind_int(s, 2, kTypeString) == SQLITE_OK &&
                        sqlite3_bind_null(s, 3) == SQLITE_OK &&
                        bindText(s, 4, std::get<std::string>(*change));
            }
        }
        if (!bound || sqlite3_step(s) != SQLITE_DONE) return failed();
    }
    sqlite3_reset(upsert.get());
    sqlite3_reset(remove.get());

    if (execute(db_, "COMMIT") != SQLITE_OK) return failed();
    pending_.clear();
    clearAll_ = false;
}

// The desktop's store is this SQLite file.
std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
    return std::make_unique<SqliteKeyValueStore>(file);
}

}  // namespace engine

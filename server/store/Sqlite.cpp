/*
 * Wraps one SQLite connection and its prepared statements so that failures become a log line and a
 * return value. A connection opens the file, proves it readable and caches each statement by the
 * address of its SQL text. Callers take a handle from prepare, bind, step, then read columns. When
 * the handle goes, the statement is rewound for the next caller. Statements report errors through
 * their connection, so they must not outlive it. Transaction control runs as plain SQL through
 * exec.
 */
#include "server/store/Sqlite.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace server::store {

Statement::Statement(Connection& connection, sqlite3_stmt* stmt, std::string_view sql)
    : connection_(connection), stmt_(stmt), sql_(sql) {}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// A failure is remembered rather than returned by bind, so chained binds need no checks; step()
// then refuses to run until reset().
bool Statement::bindOk(int rc) {
    if (rc == SQLITE_OK) return true;
    bindFailed_ = true;
    connection_.reportError("bind in \"" + sql_ + "\"");
    return false;
}

Statement& Statement::bind(int index, std::int64_t value) {
    bindOk(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go away.
    bindOk(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindNull(int index) {
    bindOk(sqlite3_bind_null(stmt_, index));
    return *this;
}

Statement::Step Statement::step() {
    // No log line here: bindOk already wrote one.
    if (bindFailed_) return Step::Error;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    connection_.reportError("\"" + sql_ + "\"");
    return Step::Error;
}

bool Statement::run() {
    for (;;) {
        const Step s = step();
        if (s == Step::Done) return true;
        if (s == Step::Error) return false;
    }
}

std::int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::columnText(int column) const {
    // The text must be fetched before the byte count, since this call may convert the value: an
    // integer 42 becomes "42", and the count is then 2. NULL and empty text both come back empty;
    // columnIsNull tells them apart, and must be asked before the conversion.
    const auto* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr || bytes <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

bool Statement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool Statement::columnIsInteger(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

void Statement::reset() {
    // Rewinding ends the statement's read but keeps its bindings, hence the separate clear. The
    // result is ignored because it only repeats an error step() has reported.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bindFailed_ = false;
}

namespace {

// SQLite counts every allocation under one process-wide mutex unless told not to; with many
// store threads that mutex is taken by all of them at every step of every statement. Set
// before the library's first use (a later call is refused by SQLite and changes nothing).
void configureOnce() {
    // A static local's initializer runs once even when several threads open connections together.
    static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    }();
    (void)configured;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& file) {
    configureOnce();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open may still leave a handle, which holds the message and must be closed; closing
    // null does nothing.
    if (rc != SQLITE_OK) {
        engine::log::error("store: cannot open " + file.string() + ": " +
                           (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // From here the connection owns the handle, so the early return below closes it.
    std::unique_ptr<Connection> connection(new Connection(db));
    // Reading the schema proves the file is a database (a file of another kind fails here,
    // not at the first request).
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        engine::log::error("store: " + file.string() + " is not a readable database (" +
                           sqlite3_errmsg(db) + "); move it aside to start with a new database");
        return nullptr;
    }
    return connection;
}

Connection::~Connection() {
    statements_.clear();  // statements first: sqlite3_close fails while any is open
    sqlite3_close(db_);
}

bool Connection::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        engine::log::error(std::string("store: \"") + sql +
                           "\": " + (message != nullptr ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

Connection::Use Connection::prepare(const char* sql) {
    // Keys compare as pointers, so equal text at another address gets its own entry. The same
    // pointer yields the same Statement, so two handles for it must not overlap.
    auto it = statements_.find(sql);
    if (it != statements_.end()) return Use(it->second.get());
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // Text holding no statement, such as a lone comment, succeeds with a null statement.
    if (rc != SQLITE_OK || stmt == nullptr) {
        reportError(std::string("prepare \"") + sql + "\"");
        sqlite3_finalize(stmt);
        return Use(nullptr);
    }
    auto owned = std::make_unique<Statement>(*this, stmt, sql);
    Statement* raw = owned.get();
    statements_.emplace(sql, std::move(owned));
    return Use(raw);
}

int Connection::changes() const {
    // A SELECT leaves this count as the previous write set it.
    return sqlite3_changes(db_);
}

bool Connection::autocommit() const {
    return sqlite3_get_autocommit(db_) != 0;
}

void Connection::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

void Connection::reportError(std::string_view what) const {
    engine::log::error("store: " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // Takes the write lock up front, so a conflict shows in ok() before any work is done.
    begun_ = connection_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (begun_ && !done_) connection_.exec("ROLLBACK");
}

bool Transaction::commit() {
    if (!begun_ || done_) return false;
    // A failed COMMIT leaves done_ false, so the destructor still rolls back.
    done_ = connection_.exec("COMMIT");
    return done_;
}

}  // namespace server::store

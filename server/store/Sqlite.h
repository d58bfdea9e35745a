#pragma once
// A thin RAII layer over the SQLite C API for the game server's store: one connection, prepared
// statements kept for reuse, bound parameters only (values never become part of SQL text), and
// a transaction guard that rolls back unless committed. Every failure writes one error line
// and reports itself through the return value; nothing here throws.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace server::store {

class Connection;

// A prepared statement owned by its connection's cache. bind* take 1-based indexes; step()
// runs one step. Values read by the column functions are copied out.
class Statement {
  public:
    Statement(Connection& connection, sqlite3_stmt* stmt, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bindNull(int index);

    enum class Step { Row, Done, Error };
    // One step; an error writes one line naming the statement.
    Step step();
    // Runs to the end, ignoring rows; false on an error.
    bool run();

    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;
    bool columnIsInteger(int column) const;
    int columnCount() const;

    // Clears the bindings and rewinds, ready for the next use.
    void reset();

  private:
    bool bindOk(int rc);

    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    bool bindFailed_ = false;
};

class Connection {
  public:
    // Opens (creating if needed) the database file. Logs one error line and returns nothing
    // when the file cannot be opened or is not a database.
    static std::unique_ptr<Connection> open(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL text without parameters (schema, pragmas, transaction control).
    bool exec(const char* sql);

    // The cached statement for `sql` (which must outlive the connection: a string literal),
    // with cleared bindings; empty (after an error line) when it cannot be prepared. The
    // statement is reset when the returned handle goes, so no read stays open by accident.
    class Use;
    Use prepare(const char* sql);

    // Rows changed by the last statement.
    int changes() const;
    // Whether no transaction is open (SQLite's autocommit mode).
    bool autocommit() const;
    // How long a statement waits for a lock another connection holds before it fails.
    void setBusyTimeout(int milliseconds);

    // Writes one error line "store: <what>: <SQLite message>".
    void reportError(std::string_view what) const;

    sqlite3* handle() const { return db_; }

  private:
    explicit Connection(sqlite3* db) : db_(db) {}

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
};

// A statement in use; resets it when it goes.
class Connection::Use {
  public:
    explicit Use(Statement* statement) : statement_(statement) {}
    ~Use() {
        if (statement_ != nullptr) statement_->reset();
    }
    Use(Use&& other) noexcept : statement_(other.statement_) { other.statement_ = nullptr; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Use& operator=(Use&&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    Statement* operator->() const { return statement_; }
    Statement& operator*() const { return *statement_; }

  private:
    Statement* statement_;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless commit() succeeded.
class Transaction {
  public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return begun_; }
    bool commit();

  private:
    Connection& connection_;
    bool begun_ = false;
    bool done_ = false;
};

}  // namespace server::store

#pragma once
// The small SQL layer under the store's operations (SqlStore.h): a transaction that runs a
// statement with its parameters and hands back the rows, on SQLite or on PostgreSQL alike.
//
// Statements are written once, in the SQL both databases share, with numbered parameters
// (?1, ?2, ... or plain ?, counted from the left). Values are always bound, never made part
// of the SQL text. What differs between the two is kept here and in the two backends:
// - parameters: PostgreSQL numbers them $1, $2, ... (numberedForPostgres rewrites them);
// - row locks: lockRow adds FOR UPDATE or FOR SHARE on PostgreSQL, where transactions of
//   several processes run side by side; SQLite has a single writer, so it locks nothing;
// - types and schemas, connections and transactions belong to each backend.
// Upserts (INSERT ... ON CONFLICT ... DO UPDATE, with excluded.*), RETURNING, CAST and CASE
// are written the same for both; in an upsert's DO UPDATE the stored row is named by its
// table, as PostgreSQL asks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server::store::sql {

enum class Dialect { Sqlite, Postgres };

// A parameter or a column value: NULL, an integer or text.
using Value = std::variant<std::monostate, std::int64_t, std::string>;

inline Value value(const Value& v) {
    return v;
}
inline Value value(std::int64_t v) {
    return v;
}
inline Value value(int v) {
    return std::int64_t{v};
}
inline Value value(std::size_t v) {
    return static_cast<std::int64_t>(v);
}
inline Value value(std::string_view v) {
    return std::string(v);
}
inline Value value(const std::string& v) {
    return v;
}
inline Value value(const char* v) {
    return std::string(v);
}
// An empty optional binds NULL.
inline Value value(const std::optional<std::int64_t>& v) {
    return v ? Value(*v) : Value();
}

// The rows of a statement; false when the statement failed.
class Rows {
  public:
    Rows() = default;  // a failed statement
    explicit Rows(int columns) : ok_(true), columns_(columns) {}

    explicit operator bool() const { return ok_; }
    std::size_t size() const { return columns_ > 0 ? cells_.size() / columns_ : 0; }
    bool empty() const { return size() == 0; }

    bool isNull(std::size_t row, int column) const {
        return std::holds_alternative<std::monostate>(cell(row, column));
    }
    // A cell as a number (text that is no number reads 0, NULL reads 0).
    std::int64_t integer(std::size_t row, int column) const;
    // A cell as text (an integer in decimal, NULL as "").
    std::string text(std::size_t row, int column) const;
    std::optional<std::int64_t> optionalInteger(std::size_t row, int column) const {
        if (isNull(row, column)) return std::nullopt;
        return integer(row, column);
    }

    // Rows an INSERT, UPDATE or DELETE changed.
    std::int64_t changed() const { return changed_; }

    // For the backends: the next cell, row by row.
    void add(Value v) { cells_.push_back(std::move(v)); }
    void setChanged(std::int64_t n) { changed_ = n; }

  private:
    const Value& cell(std::size_t row, int column) const {
        return cells_[row * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
    }

    bool ok_ = false;
    int columns_ = 0;
    std::vector<Value> cells_;
    std::int64_t changed_ = 0;
};

enum class Lock { Update, Share };

// One transaction of a backend. After a statement fails, every later one fails at once (the
// transaction will be rolled back) until a savepoint is rolled back to.
class Tx {
  public:
    virtual ~Tx() = default;

    template <class... Params>
    Rows run(const char* sql, const Params&... params) {
        const Value values[] = {Value(), value(params)...};
        return execute(sql, std::span<const Value>(values + 1, sizeof...(Params)), std::nullopt);
    }
    // A SELECT whose rows stay locked against other writers until the transaction ends.
    template <class... Params>
    Rows lockRow(Lock lock, const char* sql, const Params&... params) {
        const Value values[] = {Value(), value(params)...};
        return execute(sql, std::span<const Value>(values + 1, sizeof...(Params)), lock);
    }

    // A statement with its parameters in a list.
    Rows runValues(const char* sql, const std::vector<Value>& params) {
        return execute(sql, std::span<const Value>(params), std::nullopt);
    }

    // Runs `work` inside a savepoint: when it returns false or one of its statements fails,
    // what it wrote is undone (and its after-commit work dropped) and the transaction goes on.
    // True when `work` succeeded.
    bool savepoint(const std::function<bool()>& work);

    virtual Dialect dialect() const = 0;

    // Lets the statements of this transaction run longer than the backend's statement
    // timeout (closing a cycle of many players). False on a failure.
    virtual bool allowLongStatements() { return true; }

    // Work to do once the transaction has committed (never when it rolls back).
    void afterCommit(std::function<void()> work) { afterCommit_.push_back(std::move(work)); }

    // Marks the transaction failed without a failing statement (a stored value is unusable),
    // after one error line.
    void fail(std::string_view why);
    bool failed() const { return failed_; }

    // For the backends: runs the after-commit work (once).
    void committed();

  protected:
    virtual Rows execute(const char* sql, std::span<const Value> params,
                         std::optional<Lock> lock) = 0;
    // For the backends: a statement failed.
    void setFailed() { failed_ = true; }
    bool failed_ = false;

  private:
    std::vector<std::function<void()>> afterCommit_;
};

// How an operation uses the database.
enum class Access {
    Read,      // reads only, from the last committed state
    WriteOne,  // one statement that writes (a transaction of its own)
    Write,     // several statements in one transaction
};

// A backend: runs work in a transaction of the kind asked for.
class Database {
  public:
    virtual ~Database() = default;
    // Runs `work` and commits what it wrote unless a statement failed (then rolls back).
    // False when the work could not run, a statement failed or the commit did not succeed;
    // the backend has written one error line. `what` names the operation in that line. The
    // work may run more than once (a backend runs it again after a conflict with another
    // process's transaction).
    virtual bool transact(Access access, const char* what,
                          const std::function<void(Tx&)>& work) = 0;

    // `work(tx)`'s value, or `failed` when the transaction failed.
    template <class T, class Work>
    T run(Access access, const char* what, T failed, Work&& work) {
        std::optional<T> out;
        if (!transact(access, what, [&](Tx& tx) { out.emplace(work(tx)); }) || !out) return failed;
        return std::move(*out);
    }
};

// A list of texts as one parameter: a SELECT of one column whose rows are the texts of the
// JSON array bound as ?1 (jsonTextArray), for `WHERE x IN (...)` over a list of any length.
const char* textListRows(Dialect dialect);
std::string jsonTextArray(const std::vector<std::string>& texts);
// Appends `text` as a JSON string (quoted, with quotes, backslashes and control characters
// escaped).
void appendJsonText(std::string& out, std::string_view text);

// `sql` with its parameters numbered as PostgreSQL writes them: ?N becomes $N and a plain ?
// the next number; text in quotes is left as it is.
std::string numberedForPostgres(std::string_view sql);

}  // namespace server::store::sql

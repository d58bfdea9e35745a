/*
 * Implements what both backends share: reading cells, the savepoints and after-commit work of a
 * transaction, and building or rewriting statement text and JSON parameters. A backend reports
 * failures through failed_, which savepoint may clear again, and calls committed once its commit
 * has succeeded.
 */
#include "server/store/Sql.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "server/store/StoreRules.h"

namespace server::store::sql {

// Neither index is checked, here or in text: test size() before reading a row.
std::int64_t Rows::integer(std::size_t row, int column) const {
    const Value& v = cell(row, column);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* s = std::get_if<std::string>(&v)) return rules::parseInt(*s).value_or(0);
    return 0;
}

std::string Rows::text(std::size_t row, int column) const {
    const Value& v = cell(row, column);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return {};
}

bool Tx::savepoint(const std::function<bool()>& work) {
    if (failed_ || !run("SAVEPOINT work")) return false;
    // Work queued beyond this count belongs to the savepoint: with 2 entries before and 3 added, a
    // rollback cuts the list back to 2.
    const std::size_t kept = afterCommit_.size();
    const bool ok = work() && !failed_;
    if (!ok) {
        failed_ = false;  // so that the rollback itself can run
        run("ROLLBACK TO SAVEPOINT work");
        afterCommit_.resize(kept);
    }
    // Needed on both paths, since rolling back to a savepoint leaves it open.
    run("RELEASE SAVEPOINT work");
    return ok && !failed_;
}

void Tx::fail(std::string_view why) {
    engine::log::error("store: " + std::string(why));
    failed_ = true;
}

void Tx::committed() {
    // Moved out first, so a callback that queues more work cannot disturb the loop.
    auto work = std::move(afterCommit_);
    afterCommit_.clear();
    for (auto& w : work) w();
}

const char* textListRows(Dialect dialect) {
    return dialect == Dialect::Sqlite ? "SELECT value FROM json_each(?1)"
                                      : "SELECT json_array_elements_text(CAST(?1 AS json))";
}

void appendJsonText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are copied as they are and not taken for
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string jsonTextArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const std::string& t : texts) {
        if (out.size() > 1) out += ',';
        appendJsonText(out, t);
    }
    return out + "]";
}

// For example, "a = ?2 AND b = ? AND c = '?'" becomes "a = $2 AND b = $3 AND c = '?'": the plain ?
// follows the highest number so far.
std::string numberedForPostgres(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int highest = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') quoted = !quoted;  // '' inside a literal toggles twice: still quoted
        if (quoted || c != '?') {
            out += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
        int number = 0;
        if (end > i + 1) {
            number = static_cast<int>(rules::parseInt(sql.substr(i + 1, end - i - 1)).value_or(0));
        } else {
            number = highest + 1;  // a plain ? is the next number, as SQLite counts
        }
        highest = std::max(highest, number);
        out += '$';
        out += std::to_string(number);
        // The loop's ++i then lands on the first character after the digits.
        i = end - 1;
    }
    return out;
}

}  // namespace server::store::sql

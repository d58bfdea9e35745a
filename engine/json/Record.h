#pragma once
// Records that are read from and written to JSON objects, with their fields declared once.
//
// A record is a default-constructible struct with a member template `fields` that hands every
// field, with its JSON key, to a visitor:
//
//   struct ProfileResponse {
//       int playerrank = 0;
//       std::optional<std::string> playername;
//       template <class V> void fields(V& v) {
//           v("playerrank", playerrank);
//           v("playername", playername);
//       }
//   };
//
// `fields` must do nothing but pass members to the visitor (writing calls it on a const record
// through a const_cast and only reads the members).
//
// Field types: bool; int (32-bit); float; double; std::string; std::optional<T>; std::vector<T>;
// nested records; any combination of these (std::vector<Record>,
// std::optional<std::vector<Record>>, ...).
//
// Reading (readRecord):
// - An empty body, or one of JSON whitespace only, yields no record and is not a failure.
// - A body that is not JSON, or whose top level is not an object, is a failure. The parser's
//   own limits (strict grammar, NUL bytes, nesting depth, duplicate keys: last wins) are
//   described in engine/json/Parse.h.
// - Each key sets the field of exactly the same name (case-sensitive). Keys without a field are
//   ignored; fields without a key keep their initial value.
// - A value of the wrong type for its field fails the whole read: no record is returned, so
//   nothing of the body is applied anywhere. In detail:
//     bool      only true/false;
//     int       only a JSON integer (no fraction, no exponent) within the 32-bit range;
//     float/double  any finite JSON number that fits the type;
//     string    only a JSON string;
//     optional  JSON null gives nullopt, any other value is read as the inner type;
//               "" is a present, empty string;
//     vector    only a JSON array, each element read as the element type; the array replaces
//               the initial value;
//     record    only a JSON object.
//   JSON null for a field that is not optional is a wrong type.
// - On a failure exactly one error line is written to the log ("JSON read failed: " and the
//   reason, naming the field); callers just stop and need not log again.
//
// Writing (writeRecord): compact JSON, fields in declaration order, optional fields that hold
// nullopt are omitted (nullopt elements inside arrays are written as null). Invalid UTF-8 in a
// string is written as U+FFFD (one per maximal invalid sequence), so the output is always valid
// JSON. Numbers are written in their shortest form that reads back to the same value; a
// non-finite number is written as null.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/Parse.h"
#include "engine/json/Read.h"

namespace engine::json {

namespace detail {

// A visitor that does nothing; used to recognise record types.
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
concept RecordType = std::is_class_v<T> && std::is_default_constructible_v<T> &&
    requires(T& t, FieldProbe& probe) {
    t.fields(probe);
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// Where in the document a value sits; rendered only when a read fails.
struct PathNode {
    const PathNode* parent = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
};

// "field 'a.b[2].c'" or "top level".
std::string describePath(const PathNode* at);
// Writes the one error line of a failed read.
void logReadError(std::string_view error);

class Reader {
  public:
    const std::string& error() const { return error_; }

    template <class T>
    bool readValue(const nlohmann::json& j, T& out, const PathNode* at) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return fail(at, "a boolean", j);
            out = j.get<bool>();
            return true;
        } else if constexpr (std::is_same_v<T, int>) {
            static_assert(sizeof(int) == 4, "int fields are 32-bit");
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(INT_MAX))
                    return fail(at, "an integer in the 32-bit range", j);
                out = static_cast<int>(v);
                return true;
            }
            if (j.is_number_integer()) {
                const auto v = j.get<std::int64_t>();
                if (v < INT_MIN || v > INT_MAX)
                    return fail(at, "an integer in the 32-bit range", j);
                out = static_cast<int>(v);
                return true;
            }
            return fail(at, "an integer", j);
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
            if (!j.is_number()) return fail(at, "a number", j);
            const double v = j.get<double>();
            if (!std::isfinite(v) ||
                std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
                return fail(at, "a number in range", j);
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return fail(at, "a string", j);
            out = j.get_ref<const std::string&>();
            return true;
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                out.reset();
                return true;
            }
            out.emplace();
            return readValue(j, *out, at);
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return fail(at, "an array", j);
            out.clear();
            out.reserve(j.size());
            std::size_t i = 0;
            for (const auto& element : j) {
                PathNode node{at, {}, i++, true};
                out.emplace_back();
                if (!readValue(element, out.back(), &node)) return false;
            }
            return true;
        } else if constexpr (RecordType<T>) {
            if (!j.is_object()) return fail(at, "an object", j);
            FieldReader visitor{*this, j, at};
            out.fields(visitor);
            return visitor.ok;
        } else {
            static_assert(kUnsupported<T>, "unsupported record field type");
            return false;
        }
    }

  private:
    struct FieldReader {
        Reader& reader;
        const nlohmann::json& object;
        const PathNode* at;
        bool ok = true;

        template <class T>
        void operator()(std::string_view name, T& field) {
            if (!ok) return;
            const auto it = object.find(name);
            if (it == object.end()) return;
            PathNode node{at, name, 0, false};
            ok = reader.readValue(*it, field, &node);
        }
    };

    bool fail(const PathNode* at, std::string_view expected, const nlohmann::json& got) {
        error_ = describePath(at);
        error_ += ": expected ";
        error_ += expected;
        error_ += ", got ";
        error_ += got.is_number() ? std::string("the number ") + got.dump() : got.type_name();
        return false;
    }

    std::string error_;
};

// Appends JSON text for values (see the writing rules at the top of this file).
void appendString(std::string& out, std::string_view text);
void appendNumber(std::string& out, int value);
void appendNumber(std::string& out, float value);
void appendNumber(std::string& out, double value);

// Writes straight into one string: no document tree, fields in declaration order.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}

    template <class T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out_ += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                             std::is_same_v<T, double>) {
            appendNumber(out_, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            appendString(out_, v);
        } else if constexpr (IsOptional<T>::value) {
            if (v)
                value(*v);
            else
                out_ += "null";
        } else if constexpr (IsVector<T>::value) {
            out_ += '[';
            bool first = true;
            for (const auto& element : v) {
                if (!first) out_ += ',';
                first = false;
                value(element);
            }
            out_ += ']';
        } else if constexpr (RecordType<T>) {
            out_ += '{';
            FieldWriter visitor{*this};
            // fields() only hands members to the visitor, which reads them.
            const_cast<T&>(v).fields(visitor);
            out_ += '}';
        } else {
            static_assert(kUnsupported<T>, "unsupported record field type");
        }
    }

  private:
    struct FieldWriter {
        Writer& writer;
        bool first = true;

        template <class T>
        void operator()(std::string_view name, const T& field) {
            if constexpr (IsOptional<T>::value) {
                if (!field) return;
            }
            if (!first) writer.out_ += ',';
            first = false;
            appendString(writer.out_, name);
            writer.out_ += ':';
            writer.value(field);
        }
    };

    std::string& out_;
};

}  // namespace detail

// Reads `body` into a fresh record by the rules at the top of this file. A failure writes
// its one error line unless `logFailure` is false (a second look at a body whose reader
// reports for itself).
template <class R>
Read<R> readRecord(std::string_view body, bool logFailure = true) {
    static_assert(detail::RecordType<R>, "readRecord needs a record type with fields()");
    Read<R> result;
    if (isBlank(body)) return result;

    nlohmann::json document;
    std::string parseError;
    if (!parseDocument(body, document, parseError)) {
        result.failed = true;
        result.error = "not JSON: " + parseError;
    } else if (!document.is_object()) {
        result.failed = true;
        result.error = std::string("top level: expected an object, got ") + document.type_name();
    } else {
        R record{};
        detail::Reader reader;
        if (reader.readValue(document, record, nullptr)) {
            result.record = std::move(record);
            return result;
        }
        result.failed = true;
        result.error = reader.error();
    }
    if (logFailure) detail::logReadError(result.error);
    return result;
}

// Writes `record` as a compact JSON object (see the top of this file).
template <class R>
std::string writeRecord(const R& record) {
    static_assert(detail::RecordType<R>, "writeRecord needs a record type with fields()");
    std::string out;
    detail::Writer(out).value(record);
    return out;
}

}  // namespace engine::json

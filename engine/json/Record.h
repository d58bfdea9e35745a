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

// A value of a document read by the fast parser: a small view into a document that lives until
// the next fast parse on this thread. The accessors are only called for the matching kind.
class Node {
  public:
    enum class Kind { Null, Bool, Int, Uint, Double, String, Array, Object };
    Kind kind() const;
    bool boolean() const;
    std::int64_t int64() const;
    std::uint64_t uint64() const;
    double number() const;  // any of the three number kinds
    std::string_view string() const;
    // Arrays: the number of elements (a hint for reserving), and the elements in order.
    std::size_t size() const;
    template <class F>
    bool forEach(F&& f) const {
        Cursor c(*this);
        Node element;
        while (c.next(element))
            if (!f(element)) return false;
        return true;
    }
    // Arrays of strings in one call (the commonest array of the records): false, with `out`
    // unspecified, when an element is not a string.
    bool strings(std::vector<std::string>& out) const;
    // Objects: the value of the last member named `key` (the last duplicate wins).
    bool field(std::string_view key, Node& out) const;

  private:
    friend bool parseFast(std::string_view body, Node& root);
    class Cursor {
      public:
        explicit Cursor(const Node& array);
        bool next(Node& out);

      private:
        alignas(8) unsigned char at_[16], end_[16];
    };
    alignas(8) unsigned char raw_[16] = {};
};

// Parses `body` with the fast parser. False for anything it does not read (the full parser then
// decides, and words the error): invalid documents, but also bodies over 1 MiB and the few
// valid documents the fast parser refuses, such as integers beyond 64 bits.
bool parseFast(std::string_view body, Node& root);

// The kind queries the reader needs, for both document types.
Node::Kind kindOf(const nlohmann::json& j);
inline Node::Kind kindOf(const Node& j) {
    return j.kind();
}
std::string describeValue(const nlohmann::json& j);
std::string describeValue(const Node& j);

// Maps a document (a nlohmann::json tree or a Node of the fast parser) onto a record.
class Reader {
  public:
    const std::string& error() const { return error_; }

    template <class T, class J>
    bool readValue(const J& j, T& out, const PathNode* at) {
        using Kind = Node::Kind;
        const Kind kind = kindOf(j);
        if constexpr (std::is_same_v<T, bool>) {
            if (kind != Kind::Bool) return fail(at, "a boolean", j);
            out = boolean(j);
            return true;
        } else if constexpr (std::is_same_v<T, int>) {
            static_assert(sizeof(int) == 4, "int fields are 32-bit");
            if (kind == Kind::Uint) {
                const auto v = uint64(j);
                if (v > static_cast<std::uint64_t>(INT_MAX))
                    return fail(at, "an integer in the 32-bit range", j);
                out = static_cast<int>(v);
                return true;
            }
            if (kind == Kind::Int) {
                const auto v = int64(j);
                if (v < INT_MIN || v > INT_MAX)
                    return fail(at, "an integer in the 32-bit range", j);
                out = static_cast<int>(v);
                return true;
            }
            return fail(at, "an integer", j);
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
            if (kind != Kind::Int && kind != Kind::Uint && kind != Kind::Double)
                return fail(at, "a number", j);
            const double v = number(j);
            if (!std::isfinite(v) ||
                std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
                return fail(at, "a number in range", j);
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (kind != Kind::String) return fail(at, "a string", j);
            out = string(j);
            return true;
        } else if constexpr (IsOptional<T>::value) {
            if (kind == Kind::Null) {
                out.reset();
                return true;
            }
            out.emplace();
            return readValue(j, *out, at);
        } else if constexpr (IsVector<T>::value) {
            if (kind != Kind::Array) return fail(at, "an array", j);
            if constexpr (std::is_same_v<J, Node> && std::is_same_v<T, std::vector<std::string>>) {
                if (!j.strings(out)) return fail(at, "an array of strings", j);
                return true;
            }
            out.clear();
            out.reserve(j.size());
            std::size_t i = 0;
            return forEach(j, [&](const J& element) {
                PathNode node{at, {}, i++, true};
                out.emplace_back();
                return readValue(element, out.back(), &node);
            });
        } else if constexpr (RecordType<T>) {
            if (kind != Kind::Object) return fail(at, "an object", j);
            FieldReader<J> visitor{*this, j, at};
            out.fields(visitor);
            return visitor.ok;
        } else {
            static_assert(kUnsupported<T>, "unsupported record field type");
            return false;
        }
    }

  private:
    template <class J>
    struct FieldReader {
        Reader& reader;
        const J& object;
        const PathNode* at;
        bool ok = true;

        template <class T>
        void operator()(std::string_view name, T& field) {
            if (!ok) return;
            PathNode node{at, name, 0, false};
            if constexpr (std::is_same_v<J, Node>) {
                Node value;
                if (!object.field(name, value)) return;
                ok = reader.readValue(value, field, &node);
            } else {
                const auto it = object.find(name);
                if (it == object.end()) return;
                ok = reader.readValue(*it, field, &node);
            }
        }
    };

    static bool boolean(const nlohmann::json& j) { return j.get<bool>(); }
    static bool boolean(const Node& j) { return j.boolean(); }
    static std::int64_t int64(const nlohmann::json& j) { return j.get<std::int64_t>(); }
    static std::int64_t int64(const Node& j) { return j.int64(); }
    static std::uint64_t uint64(const nlohmann::json& j) { return j.get<std::uint64_t>(); }
    static std::uint64_t uint64(const Node& j) { return j.uint64(); }
    static double number(const nlohmann::json& j) { return j.get<double>(); }
    static double number(const Node& j) { return j.number(); }
    static const std::string& string(const nlohmann::json& j) {
        return j.get_ref<const std::string&>();
    }
    static std::string_view string(const Node& j) { return j.string(); }
    template <class F>
    static bool forEach(const nlohmann::json& j, F&& f) {
        for (const auto& element : j)
            if (!f(element)) return false;
        return true;
    }
    template <class F>
    static bool forEach(const Node& j, F&& f) {
        return j.forEach(std::forward<F>(f));
    }

    template <class J>
    bool fail(const PathNode* at, std::string_view expected, const J& got) {
        error_ = describePath(at);
        error_ += ": expected ";
        error_ += expected;
        error_ += ", got ";
        error_ += describeValue(got);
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

    // The fast parser reads nearly every answer. Whatever it refuses, and every body that does
    // not map onto the record, goes through the full parser below, which words the error (or
    // reads the few valid documents the fast parser refuses).
    if (detail::Node root;
        detail::parseFast(body, root) && root.kind() == detail::Node::Kind::Object) {
        R record{};
        detail::Reader reader;
        if (reader.readValue(root, record, nullptr)) {
            result.record = std::move(record);
            return result;
        }
    }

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

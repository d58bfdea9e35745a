#include "engine/json/Record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include <simdjson.h>

#include "engine/core/Log.h"

namespace engine::json::detail {

// ---------------------------------------------------------------- the fast parser

namespace {

namespace dom = simdjson::dom;

// Node keeps the parser's element and iterators in opaque storage, so that headers declaring
// records need not include the parser.
static_assert(sizeof(dom::element) == 16 && std::is_trivially_copyable_v<dom::element>);
static_assert(sizeof(dom::array::iterator) == 16 &&
              std::is_trivially_copyable_v<dom::array::iterator>);

template <class T>
T load(const unsigned char* raw) {
    T value;
    std::memcpy(static_cast<void*>(&value), raw, sizeof value);
    return value;
}

template <class T>
void store(unsigned char* raw, const T& value) {
    std::memcpy(raw, static_cast<const void*>(&value), sizeof value);
}

// Bodies above this size go to the full parser, so the parser kept per thread stays small.
constexpr std::size_t kFastLimit = std::size_t{1} << 20;

dom::parser& threadParser() {
    thread_local dom::parser parser = [] {
        dom::parser p;
        // The same nesting limit as the full parser.
        if (p.allocate(64 * 1024, kMaxDepth) != simdjson::SUCCESS)
            log::error("JSON: the fast parser could not be set up; the full parser reads");
        return p;
    }();
    return parser;
}

}  // namespace

bool parseFast(std::string_view body, Node& root) {
    if (body.size() > kFastLimit || body.find('\0') != std::string_view::npos) return false;
    // A UTF-8 byte order mark at the very start is skipped, as the full parser does.
    if (body.size() >= 3 && body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.remove_prefix(3);
    dom::parser& parser = threadParser();
    // Without its nesting limit (it could not be set up) the fast parser is not used at all.
    if (parser.max_depth() != kMaxDepth) return false;
    dom::element element;
    if (parser.parse(body.data(), body.size()).get(element) != simdjson::SUCCESS) return false;
    store(root.raw_, element);
    return true;
}

Node::Kind Node::kind() const {
    switch (load<dom::element>(raw_).type()) {
        case dom::element_type::ARRAY:
            return Kind::Array;
        case dom::element_type::OBJECT:
            return Kind::Object;
        case dom::element_type::INT64:
            return Kind::Int;
        case dom::element_type::UINT64:
            return Kind::Uint;
        case dom::element_type::DOUBLE:
            return Kind::Double;
        case dom::element_type::STRING:
            return Kind::String;
        case dom::element_type::BOOL:
            return Kind::Bool;
        case dom::element_type::NULL_VALUE:
            break;
    }
    return Kind::Null;
}

bool Node::boolean() const {
    return load<dom::element>(raw_).get_bool().value_unsafe();
}

std::int64_t Node::int64() const {
    return load<dom::element>(raw_).get_int64().value_unsafe();
}

std::uint64_t Node::uint64() const {
    return load<dom::element>(raw_).get_uint64().value_unsafe();
}

double Node::number() const {
    const auto e = load<dom::element>(raw_);
    switch (e.type()) {
        case dom::element_type::INT64:
            return static_cast<double>(e.get_int64().value_unsafe());
        case dom::element_type::UINT64:
            return static_cast<double>(e.get_uint64().value_unsafe());
        default:
            return e.get_double().value_unsafe();
    }
}

std::string_view Node::string() const {
    return load<dom::element>(raw_).get_string().value_unsafe();
}

std::size_t Node::size() const {
    return load<dom::element>(raw_).get_array().value_unsafe().size();
}

bool Node::strings(std::vector<std::string>& out) const {
    const dom::array array = load<dom::element>(raw_).get_array().value_unsafe();
    out.clear();
    out.reserve(array.size());
    for (const dom::element e : array) {
        std::string_view text;
        if (e.get_string().get(text) != simdjson::SUCCESS) return false;
        out.emplace_back(text);
    }
    return true;
}

bool Node::field(std::string_view key, Node& out) const {
    bool found = false;
    const dom::object object = load<dom::element>(raw_).get_object().value_unsafe();
    for (const auto member : object) {
        if (member.key != key) continue;
        store(out.raw_, member.value);
        found = true;
    }
    return found;
}

Node::Cursor::Cursor(const Node& array) {
    const auto a = load<dom::element>(array.raw_).get_array().value_unsafe();
    store(at_, a.begin());
    store(end_, a.end());
}

bool Node::Cursor::next(Node& out) {
    auto at = load<dom::array::iterator>(at_);
    if (at == load<dom::array::iterator>(end_)) return false;
    store(out.raw_, *at);
    store(at_, ++at);
    return true;
}

Node::Kind kindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Node::Kind::Bool;
        case nlohmann::json::value_t::number_integer:
            return Node::Kind::Int;
        case nlohmann::json::value_t::number_unsigned:
            return Node::Kind::Uint;
        case nlohmann::json::value_t::number_float:
            return Node::Kind::Double;
        case nlohmann::json::value_t::string:
            return Node::Kind::String;
        case nlohmann::json::value_t::array:
            return Node::Kind::Array;
        case nlohmann::json::value_t::object:
            return Node::Kind::Object;
        default:
            return Node::Kind::Null;
    }
}

std::string describeValue(const nlohmann::json& j) {
    return j.is_number() ? std::string("the number ") + j.dump() : std::string(j.type_name());
}

std::string describeValue(const Node& j) {
    // Only for completeness: a failed fast read is read again by the full parser, whose
    // wording is the one reported.
    static constexpr const char* kNames[] = {"null",   "boolean", "number", "number",
                                             "number", "string",  "array",  "object"};
    return kNames[static_cast<int>(j.kind())];
}

// ---------------------------------------------------------------- paths and writing

std::string describePath(const PathNode* at) {
    if (at == nullptr) return "top level";
    std::vector<const PathNode*> chain;
    for (const PathNode* n = at; n != nullptr; n = n->parent) chain.push_back(n);
    std::string path = "field '";
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const PathNode& n = **it;
        if (n.isIndex) {
            path += '[';
            path += std::to_string(n.index);
            path += ']';
        } else {
            if (!first) path += '.';
            path += n.key;
        }
        first = false;
    }
    path += '\'';
    return path;
}

void appendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
    out += '"';
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out += kHex[c >> 4];
                        out += kHex[c & 0xf];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // A multi-byte UTF-8 sequence (RFC 3629): the lead byte fixes the length and the range
        // of the second byte, which rules out overlong forms, surrogates and code points above
        // U+10FFFF.
        int need = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c == 0xE0) {
            need = 2;
            low = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            need = 2;
        } else if (c == 0xED) {
            need = 2;
            high = 0x9F;
        } else if (c == 0xF0) {
            need = 3;
            low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            need = 3;
        } else if (c == 0xF4) {
            need = 3;
            high = 0x8F;
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < need && j < n) {
            const auto d = static_cast<unsigned char>(text[j]);
            if (d < low || d > high) break;
            low = 0x80;
            high = 0xBF;
            ++j;
            ++got;
        }
        if (need > 0 && got == need)
            out.append(text.substr(i, j - i));
        else
            out += kReplacement;  // one replacement for the broken sequence
        i = j;
    }
    out += '"';
}

namespace {

template <class T>
void appendChars(std::string& out, T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

void appendNumber(std::string& out, int value) {
    appendChars(out, value);
}

void appendNumber(std::string& out, float value) {
    if (!std::isfinite(value))
        out += "null";
    else
        appendChars(out, value);
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value))
        out += "null";
    else
        appendChars(out, value);
}

void logReadError(std::string_view error) {
    std::string line = "JSON read failed: ";
    line += error;
    engine::log::error(line);
}

}  // namespace engine::json::detail

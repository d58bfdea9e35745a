// The fast reader of records on simdjson (the desktop's); a body it does not read goes to the
// full parser (Record.cpp).
#include <cstring>
#include <type_traits>
#include <vector>

#include <simdjson.h>

#include "engine/core/Log.h"
#include "engine/json/Record.h"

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

}  // namespace engine::json::detail

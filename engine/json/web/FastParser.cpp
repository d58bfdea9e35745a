// The browser build has no fast reader (simdjson is not built for it): parseFast() reads
// nothing, so every record is read by the full parser (Record.cpp), with the same results and
// the same error wording. No Node is ever filled in this build; its accessors answer as an
// empty null value.
#include <vector>

#include "engine/json/Record.h"

namespace engine::json::detail {

bool parseFast(std::string_view, Node&) {
    return false;
}

Node::Kind Node::kind() const {
    return Kind::Null;
}
bool Node::boolean() const {
    return false;
}
std::int64_t Node::int64() const {
    return 0;
}
std::uint64_t Node::uint64() const {
    return 0;
}
double Node::number() const {
    return 0;
}
std::string_view Node::string() const {
    return {};
}
std::size_t Node::size() const {
    return 0;
}
bool Node::strings(std::vector<std::string>& out) const {
    out.clear();
    return false;
}
bool Node::field(std::string_view, Node&) const {
    return false;
}
Node::Cursor::Cursor(const Node&) {}
bool Node::Cursor::next(Node&) {
    return false;
}

}  // namespace engine::json::detail

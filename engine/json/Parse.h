#pragma once
// Parsing of whole JSON texts (RFC 8259) into a document tree, with the limits the record
// reader relies on.
//
// - The text is taken with its explicit length, so a NUL byte inside it is an error, never the
//   end of the text.
// - Strict grammar: no comments, no trailing commas, no trailing garbage, valid UTF-8 only.
//   A UTF-8 byte order mark at the very start is skipped.
// - Nesting deeper than kMaxDepth arrays/objects is rejected before it is built, so hostile
//   input cannot make the tree (or its destruction) exhaust memory or the stack.
// - Duplicate keys in one object: the last value wins.
// - Numbers: integers that fit 64 bits keep their integer kind; other numbers become doubles
//   (a number too large for a double is a parse error).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// Deepest nesting of arrays and objects a document may have. The records of the game nest at
// most five levels; 512 leaves room for any sane peer and stays far below stack limits.
inline constexpr std::size_t kMaxDepth = 512;

// True when `text` is empty or holds only JSON whitespace (space, tab, line feed, carriage
// return). Such a body carries no record.
bool isBlank(std::string_view text);

// Parses the whole of `text`. On success fills `out` and returns true; otherwise leaves `out`
// null, writes a one-line reason to `error` and returns false. Never throws.
bool parseDocument(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine::json

#pragma once
// Text helpers of the shared state. Texts are kept as UTF-8; where a length matters it is
// counted in UTF-16 code units (the unit the server and the stored format count in), and
// upper-casing follows the letter rules of the current locale.
//
// A "letter" (a rack key, a grid cell) is a std::string holding one character: one Unicode
// code point in UTF-8, or one stray byte when the text is not valid UTF-8. Server letters
// are A to Z, so a letter is normally one byte.
#include <cstddef>
#include <locale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::text {

// Number of UTF-16 code units the text takes: 2 for a character outside the Basic
// Multilingual Plane, 1 for every other character and for every byte that is not valid UTF-8.
std::size_t utf16Length(std::string_view s);

// The text split into its characters, in order (see "letter" above).
std::vector<std::string> letters(std::string_view s);

// The first character of the text, or "" for an empty text.
std::string firstLetter(std::string_view s);

// The upper-case form of the text under the letter rules of `loc`: character by character
// through the locale's wide-character table, so a Turkish locale gives dotted capital I.
// The classic "C"/"POSIX" locale uses plain ASCII rules (a-z only). Bytes that are not
// valid UTF-8 are kept as they are.
std::string toUpper(std::string_view s, const std::locale& loc);
// The same under the program's current global locale (std::locale()); the app selects
// the user's locale at start-up with std::locale::global(std::locale("")).
std::string toUpper(std::string_view s);

// A decimal integer of 32 bits: optional blanks around it, an optional sign, digits.
// None for anything else (empty, other characters, out of range).
std::optional<int> parseDecimal(std::string_view s);

}  // namespace game::text

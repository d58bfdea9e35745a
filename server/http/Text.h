#pragma once
// Checks of the text the game server receives: UTF-8, player ids, nicknames, free text and
// decimal numbers. Every field of a request passes one of these before it is used.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::http {

inline constexpr std::size_t kMaxIdLength = 64;
inline constexpr std::size_t kMinNameLength = 3;   // characters, after trimming
inline constexpr std::size_t kMaxNameLength = 12;  // characters, after trimming
inline constexpr std::size_t kMaxFreeTextLength = 64;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Code points in valid UTF-8 text.
std::size_t utf8Length(std::string_view text);

// The text without leading and trailing white space (ASCII and Unicode spaces).
std::string_view trimSpace(std::string_view text);

// True for a character that must not appear in a name or free text: the C0 and C1 controls,
// DEL, the line and paragraph separators, the bidirectional embedding, override and isolate
// controls and marks, the byte order mark (they break lines or reorder what other players
// see), and the invisible format characters and fillers (zero-width spaces and joiners,
// soft hyphen, variation selectors, tags, ...), with which two names look the same.
bool isControlCharacter(char32_t c);

// A player id (or another account id): 1 to kMaxIdLength characters of A-Z a-z 0-9 "-_.".
bool isPlayerId(std::string_view text);

enum class NameProblem { None, NotUtf8, ControlCharacter, TooShort, TooLong };

// Checks a nickname: valid UTF-8 without control characters, kMinNameLength to
// kMaxNameLength characters after trimming. On success `trimmed` receives the name to store.
NameProblem checkNickname(std::string_view raw, std::string* trimmed);
std::string_view describe(NameProblem problem);

// Free text (for example a social network name): valid UTF-8, no control characters, at most
// `maxLength` characters. May be blank.
bool isFreeText(std::string_view text, std::size_t maxLength = kMaxFreeTextLength);

// A decimal integer written with digits only (no sign, no spaces), within [0, max].
std::optional<std::int64_t> parseCount(std::string_view text, std::int64_t max);

}  // namespace server::http

#pragma once
// Small UTF-8 helpers for text fields and line breaking. Invalid bytes count as one
// character each, so no input can make them read past the end.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// Length in bytes of the character starting at s[i] (1 for an invalid or cut-off one).
inline std::size_t charLength(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 1;
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

inline std::size_t count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) ++n;
    return n;
}

// The first `maxChars` characters of s.
inline std::string_view prefix(std::string_view s, std::size_t maxChars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < maxChars; ++n) i += charLength(s, i);
    return s.substr(0, i);
}

// Removes the last character (nothing on an empty string).
inline void popBack(std::string& s) {
    if (s.empty()) return;
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) last = i;
    s.erase(last);
}

}  // namespace engine::ui::utf8

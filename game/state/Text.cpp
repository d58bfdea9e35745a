/*
 * Walks UTF-8 text character by character for counting, splitting and upper-casing. These
 * functions share decodeAt(), which reports at least one byte for every position, so their loops
 * always move on, even through broken text. toUpper() decodes a character, maps it through the
 * locale and encodes it again with appendUtf8(). parseDecimal() stands apart and works on plain
 * bytes.
 */
#include "game/state/Text.h"

#include <charconv>

namespace game::text {
namespace {

// toUpper() passes code points through wchar_t; with 16 bits, those above U+FFFF would be cut.
static_assert(sizeof(wchar_t) >= 4, "a wide character must hold any code point");

// One decoded unit of a UTF-8 text: a code point, or a single invalid byte (valid = false).
struct Unit {
    char32_t cp = 0;
    std::size_t size = 1;
    bool valid = false;
};

// Decodes the character starting at s[i]. Overlong forms, surrogates and values above
// U+10FFFF are invalid; an invalid lead byte or a broken sequence yields one invalid byte.
Unit decodeAt(std::string_view s, std::size_t i) {
    // Unsigned, so that bytes from 0x80 up don't turn negative in the comparisons and masks below.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t n;
    char32_t cp;
    char32_t min;
    // The lead byte gives the length, its payload bits and the smallest value that needs that
    // length. E2 82 AC has n = 3 and starts with cp = 2; the next bytes make it 0x82, then 0x20AC.
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {b0, 1, false};
    }
    // A sequence cut off by the end of the text; this check also keeps s[i + k] inside it.
    if (i + n > s.size()) return {b0, 1, false};
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {b0, 1, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 shows the need for min: it decodes to 0, which is below 0x80 and so overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {b0, 1, false};
    return {cp, n, true};
}

// The reverse of decodeAt(): 0x20AC becomes E2 82 AC. The caller must pass a valid code point, as
// nothing is checked here.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isClassicLocale(const std::locale& loc) {
    const std::string name = loc.name();
    return name == "C" || name == "POSIX";
}

}  // namespace

std::size_t utf16Length(std::string_view s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const Unit u = decodeAt(s, i);
        units += (u.valid && u.cp >= 0x10000) ? 2 : 1;
        i += u.size;
    }
    return units;
}

std::vector<std::string> letters(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const Unit u = decodeAt(s, i);
        out.emplace_back(s.substr(i, u.size));
        i += u.size;
    }
    return out;
}

std::string firstLetter(std::string_view s) {
    if (s.empty()) return {};
    return std::string(s.substr(0, decodeAt(s, 0).size));
}

std::string toUpper(std::string_view s, const std::locale& loc) {
    std::string out;
    out.reserve(s.size());
    // Working byte by byte is enough here, as every byte of a multi-byte character is 0x80 or
    // above and never falls in a to z.
    if (isClassicLocale(loc)) {
        for (char c : s)
            out.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
        return out;
    }
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(loc);
    for (std::size_t i = 0; i < s.size();) {
        const Unit u = decodeAt(s, i);
        if (!u.valid) {
            out.push_back(s[i]);
        } else {
            // wchar_t holds any code point on the platforms we build for (32 bits).
            const auto up = static_cast<char32_t>(ctype.toupper(static_cast<wchar_t>(u.cp)));
            // A mapping that UTF-8 can't encode is dropped and the original character kept.
            const bool usable = up <= 0x10FFFF && !(up >= 0xD800 && up <= 0xDFFF);
            appendUtf8(out, usable ? up : u.cp);
        }
        i += u.size;
    }
    return out;
}

std::string toUpper(std::string_view s) {
    return toUpper(s, std::locale());
}

std::optional<int> parseDecimal(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    // from_chars accepts '-' but not '+', so the plus is removed here. "+-5" must be refused
    // first, or it would be read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // Requiring the whole text to be used refuses "12a", where from_chars stops after 12 without
    // an error.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace game::text

/*
 * Judges text taken from requests: each check gives yes or no, a named problem or a parsed number,
 * and no state is kept between calls. isValidUtf8 comes before the rest, because the decoding
 * helpers trust every lead byte they meet; checkNickname and isFreeText therefore run it before
 * they trim, count or decode. trimSpace returns a view into its argument, so that text must
 * outlive the result.
 */
#include "server/http/Text.h"

#include <utility>

namespace server::http {
namespace {

// Decodes one code point of valid UTF-8 starting at `i`, advancing `i`.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    // Needs `i` < text.size(); the callers' loops see to that.
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the number of continuation bytes, and the shifted mask drops its length
    // bits. For E2 80 8B, extra is 2 and the mask 0x0F leaves 2; two rounds of six bits then make
    // 0x200B.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
    char32_t cp = b0 & (0x3F >> extra);
    ++i;
    for (; extra > 0 && i < text.size(); --extra, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return cp;
}

bool isSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Byte length of the code point that ends at `end` (valid UTF-8).
std::size_t lastLength(std::string_view text, std::size_t end) {
    // `end` must be above 0. Continuation bytes (10xxxxxx) are stepped over backwards until the
    // lead byte: for "é" in two bytes the result is 2.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return end - start;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        // These bounds hold for the first continuation byte only; later ones may be anything from
        // 0x80 to 0xBF. So ED A0 80, which would be U+D800, fails because A0 is above 9F.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 could only start overlong forms of ASCII, so they fall through to the refusal,
        // as does a continuation byte without a lead.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
            if (b0 == 0xE0) lo = 0xA0;  // overlong
            if (b0 == 0xED) hi = 0x9F;  // surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
            if (b0 == 0xF0) lo = 0x90;  // overlong
            if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Checked before the bytes are read. `i` < n here, so the subtraction cannot wrap.
        if (n - i - 1 < static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string_view trimSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isSpace(nextCodePoint(text, next))) break;
        begin = next;
    }
    // Stops at `begin`, so text of spaces alone gives an empty view and lastLength is never asked
    // about position 0.
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t len = lastLength(text, end);
        std::size_t at = end - len;
        if (!isSpace(nextCodePoint(text, at))) break;
        end -= len;
    }
    return text.substr(begin, end - begin);
}

bool isControlCharacter(char32_t c) {
    // Invisible format characters and blank fillers: a name holding one looks like another.
    static constexpr std::pair<char32_t, char32_t> kInvisible[] = {
        {0x00AD, 0x00AD},    // soft hyphen
        {0x034F, 0x034F},    // combining grapheme joiner
        {0x061C, 0x061C},    // Arabic letter mark
        {0x115F, 0x1160},    // Hangul fillers
        {0x17B4, 0x17B5},    // Khmer inherent vowels
        {0x180B, 0x180F},    // Mongolian variation selectors and vowel separator
        {0x200B, 0x200F},    // zero-width space, non-joiner, joiner; left/right-to-left marks
        {0x2060, 0x2064},    // word joiner, invisible operators
        {0x206A, 0x206F},    // deprecated format characters
        {0x3164, 0x3164},    // Hangul filler
        {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
        {0xFFF9, 0xFFFB},    // interlinear annotation
        {0x1D173, 0x1D17A},  // musical formatting
        {0xE0001, 0xE0001},  // language tag
        {0xE0020, 0xE007F},  // tag characters
    };
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
        (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF)
        return true;
    for (const auto& [first, last] : kInvisible)
        if (c >= first && c <= last) return true;
    return false;
}

// Explicit ranges keep the answer independent of the locale, and bytes of 0x80 and up fail whether
// char is signed or not.
bool isPlayerId(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdLength) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

namespace {

bool hasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (isControlCharacter(nextCodePoint(text, i))) return true;
    return false;
}

}  // namespace

NameProblem checkNickname(std::string_view raw, std::string* trimmed) {
    if (!isValidUtf8(raw)) return NameProblem::NotUtf8;
    // Length first, so a 10,000-character name is refused without a scan for controls.
    const std::string_view name = trimSpace(raw);
    const std::size_t length = utf8Length(name);
    if (length < kMinNameLength) return NameProblem::TooShort;
    if (length > kMaxNameLength) return NameProblem::TooLong;
    // Runs on the trimmed name: a tab at either end has been dropped by now, while one in the
    // middle is refused.
    if (hasControlCharacter(name)) return NameProblem::ControlCharacter;
    if (trimmed != nullptr) trimmed->assign(name);
    return NameProblem::None;
}

// The limits are written out in the texts, so they must change together with kMinNameLength and
// kMaxNameLength.
std::string_view describe(NameProblem problem) {
    switch (problem) {
        case NameProblem::None:
            return "valid";
        case NameProblem::NotUtf8:
            return "name is not valid UTF-8";
        case NameProblem::ControlCharacter:
            return "name holds a control or invisible character";
        case NameProblem::TooShort:
            return "name is shorter than 3 characters";
        case NameProblem::TooLong:
            return "name is longer than 12 characters";
    }
    return "invalid name";
}

// Validity is tested first because the other two tests rely on it. Nothing is trimmed, so spaces
// at the ends count towards `maxLength`, and empty text passes.
bool isFreeText(std::string_view text, std::size_t maxLength) {
    return isValidUtf8(text) && utf8Length(text) <= maxLength && !hasControlCharacter(text);
}

std::optional<std::int64_t> parseCount(std::string_view text, std::int64_t max) {
    if (text.empty() || max < 0) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tested before multiplying, so `value` can neither pass `max` nor overflow. With max 120,
        // "125" stops at the 5, as 12 > (120 - 5) / 10 = 11. The digit needs its own test: with
        // max 5 and digit 7, (5 - 7) / 10 rounds to 0 and would let the 7 through.
        if (digit > max || value > (max - digit) / 10) return std::nullopt;  // past max
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace server::http

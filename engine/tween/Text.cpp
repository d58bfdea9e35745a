/*
 * Cuts UTF-8 text into byte ranges and uses them to build the in-between strings of a text
 * rewrite. The TextMorph constructor splits both texts once and counts their characters; at() then
 * walks the stored pieces for whatever progress it is given, in any order. Pieces hold offsets,
 * not pointers, so they stay right when a morph is moved along with its strings. at() changes no
 * member but the random state rng_.
 */
#include "engine/tween/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the UTF-8 character at `i`; 1 for a byte that starts no valid sequence.
std::size_t charLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if ((c & 0xE0) == 0xC0)
        n = 2;
    else if ((c & 0xF0) == 0xE0)
        n = 3;
    else if ((c & 0xF8) == 0xF0)
        n = 4;
    // The size test must come before the loop, which reads up to n - 1 bytes past i. A three-byte
    // lead with only one byte after it counts as a single byte.
    if (n == 1 || i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if (!isContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
    return n;
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Length of the markup tag at `i`, or 0 when none starts there: '<', an optional '/', a
// letter or '#', then anything but '<', '>' and line breaks up to the closing '>'.
std::size_t tagLength(std::string_view s, std::size_t i) {
    if (s[i] != '<') return 0;
    std::size_t k = i + 1;
    if (k < s.size() && s[k] == '/') ++k;
    // This keeps ordinary text out: in "a < b" the space after '<' gives 0, while "<b>" gives 3.
    if (k >= s.size() || !(isAsciiLetter(s[k]) || s[k] == '#')) return 0;
    for (; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '>') return k - i + 1;
        if (c == '<' || c == '\n' || c == '\r') return 0;
    }
    return 0;
}

// Multi-byte blanks such as U+00A0 fail the size test, so at() scrambles them.
bool isSpace(std::string_view piece) {
    return piece.size() == 1 &&
           (piece[0] == ' ' || piece[0] == '\t' || piece[0] == '\n' || piece[0] == '\r');
}

std::size_t countChars(const std::vector<TextPiece>& pieces) {
    std::size_t n = 0;
    for (const auto& p : pieces)
        if (!p.tag) ++n;
    return n;
}

}  // namespace

std::vector<TextPiece> splitText(std::string_view text, bool richText) {
    std::vector<TextPiece> out;
    // A piece covers at least one byte, so this bound rules out regrowth and the loop below moves
    // forward on every pass.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText) {
            if (const std::size_t t = tagLength(text, i)) {
                out.push_back({i, t, true});
                i += t;
                continue;
            }
        }
        const std::size_t n = charLength(text, i);
        out.push_back({i, n, false});
        i += n;
    }
    return out;
}

// A zero rng_ would stay zero through the shifts and xors of randomChar(), so seed 0 becomes 1.
TextMorph::TextMorph(std::string from, std::string to, bool richText, Scramble scramble,
                     std::uint32_t seed)
    : from_(std::move(from)), to_(std::move(to)), scramble_(scramble), rng_(seed ? seed : 1) {
    fromPieces_ = splitText(from_, richText);
    toPieces_ = splitText(to_, richText);
    fromChars_ = countChars(fromPieces_);
    toChars_ = countChars(toPieces_);
}

char TextMorph::randomChar() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    static constexpr std::string_view kAll =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string_view set = kAll;
    switch (scramble_) {
        case Scramble::Uppercase:
            set = kAll.substr(0, 26);
            break;
        case Scramble::Lowercase:
            set = kAll.substr(26, 26);
            break;
        case Scramble::Numerals:
            set = kAll.substr(52, 10);
            break;
        default:
            break;
    }
    return set[rng_ % set.size()];
}

std::string TextMorph::at(double p) {
    // Written as a negation so that NaN, too, gives the final text.
    if (!(p < 1)) return to_;
    p = std::max(0.0, p);
    const bool scrambling = scramble_ != Scramble::None;
    // Going from "abcd" to "xy" without scrambling, the span is 4: p = 0.5 reveals 2 and gives
    // "xycd", 0.75 gives "xyd". With scrambling the span is 2, so p = 0.5 gives "x" and one random
    // character.
    const std::size_t span = scrambling ? toChars_ : std::max(toChars_, fromChars_);
    const auto revealed = static_cast<std::size_t>(std::floor(p * static_cast<double>(span)));

    std::string out;
    out.reserve(to_.size() + from_.size());
    std::size_t index = 0;  // characters of the new text seen so far
    for (const auto& piece : toPieces_) {
        const std::string_view text = std::string_view(to_).substr(piece.begin, piece.length);
        if (piece.tag) {
            out += text;
            continue;
        }
        if (index < revealed)
            out += text;
        else if (scrambling && isSpace(text))
            out += text;
        else if (scrambling)
            out.push_back(randomChar());
        ++index;
    }
    if (!scrambling) {
        // The old text from its character `revealed` on, with the tags found there.
        std::size_t k = 0;
        for (const auto& piece : fromPieces_) {
            const std::string_view text = std::string_view(from_).substr(piece.begin, piece.length);
            // Tags leave k alone, so a tag standing right before character `revealed` is kept with
            // it, while tags met earlier are dropped.
            if (k >= revealed) out += text;
            if (!piece.tag) ++k;
        }
    }
    return out;
}

}  // namespace engine::tween

/*
 * Turns field lists into urlencoded text and back. Encoding escapes names and values separately
 * before joining them, and decoding splits at "&" and "=" before undoing any escape, so a
 * separator inside a value survives the round trip. Decoded bytes are checked as UTF-8 last,
 * because the escapes themselves may produce invalid bytes.
 */
#include "engine/net/Form.h"

#include <cstdint>

namespace engine::net {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

// Returns 0 to 15, or -1 for a character that is not a hex digit; percentDecode tests for this
// before combining two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. Decoded output is not scanned again, so
            // "%2541" becomes "%41" and not "A". In "%4" the bounds test fails and the percent
            // sign is copied as it is.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Does not reject surrogates or values above 0x10FFFF; the caller must rule them out. U+FFFD, for
// example, takes the three-byte branch and becomes EF BF BD.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-8 decoding with replacement: each maximal invalid subsequence becomes one U+FFFD
// (the WHATWG decoder's rule), valid sequences are copied unchanged.
std::string sanitizeUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            ++i;
            continue;
        }
        int needed = 0;
        std::uint32_t cp = 0;
        // The range allowed for the next continuation byte. Some lead bytes narrow it for the
        // second byte only: E0 and F0 raise the lower bound to refuse overlong forms, ED lowers
        // the upper one to refuse surrogates, and F4 does so to stay within U+10FFFF.
        unsigned char lower = 0x80, upper = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            needed = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (b0 == 0xE0) lower = 0xA0;
            if (b0 == 0xED) upper = 0x9F;
            needed = 2;
            cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (b0 == 0xF0) lower = 0x90;
            if (b0 == 0xF4) upper = 0x8F;
            needed = 3;
            cp = b0 & 0x07;
        } else {
            appendUtf8(out, 0xFFFD);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < needed; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(in[j]);
            if (b < lower || b > upper) {
                ok = false;
                break;
            }
            lower = 0x80;
            upper = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok) {
            appendUtf8(out, cp);
        } else {
            appendUtf8(out, 0xFFFD);  // the bytes consumed so far form one invalid sequence
        }
        // On failure `j` is at the byte that did not fit, which is then read afresh: E2 82 41
        // gives one U+FFFD followed by "A".
        i = j;
    }
    return out;
}

}  // namespace

std::string formEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Without the unsigned cast, a byte above 7F could be negative and index outside kHex.
        // Byte E9 gives "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string formEncode(const std::vector<FormField>& fields) {
    std::string out;
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first) out += '&';
        first = false;
        out += formEscape(name);
        out += '=';
        out += formEscape(value);
    }
    return out;
}

std::string Form::encode() const {
    return formEncode(fields_);
}

std::vector<FormField> formDecode(std::string_view body) {
    std::vector<FormField> fields;
    std::size_t start = 0;
    // With start equal to the size, find() returns npos and the piece is empty, so an empty body
    // or a trailing "&" adds no field; start then passes the size and the loop ends.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view piece = body.substr(start, end - start);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            // Only the first "=" splits: "a=b=c" gives "a" and "b=c". Without one, substr(0, npos)
            // takes the whole piece as the name and the value is empty.
            const std::string_view name = piece.substr(0, eq);
            const std::string_view value =
                eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1);
            fields.emplace_back(sanitizeUtf8(percentDecode(name)),
                                sanitizeUtf8(percentDecode(value)));
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace engine::net

/*
 * Splits text holding bold, italic, color and size tags into runs of equal style, or strips those
 * tags. Both public text functions share one scanner, walk, which hands each stretch of plain text
 * and its style to a callback; one callback builds runs, the other joins the text. They therefore
 * agree on what counts as a tag. Anything readTag refuses, and a closing tag with nothing open,
 * stays in the output as ordinary text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine::ui {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 may have as plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes off one pair of matching quotes; a lone or mismatched quote stays and makes the value fail
// later.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole value must be a number of at least 1, with or without "px": "24px" gives 24, while
// "1.5" and "0" are refused. 2000 is cut to 1000, but a number too large for int is refused,
// because from_chars reports an error.
std::optional<int> parseSize(std::string_view v) {
    v = unquote(v);
    if (v.size() > 2 && lower(v.substr(v.size() - 2)) == "px") v.remove_suffix(2);
    int n = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || ptr != v.data() + v.size() || n < 1) return std::nullopt;
    return n > 1000 ? 1000 : n;
}

enum class Tag { Bold, Italic, Color, Size };

// The color is meaningful only for an opening color tag, the size only for an opening size tag.
struct Parsed {
    Tag tag;
    bool closing;
    Color color;
    int size = 0;
};

// Reads the tag in `body` (the text between '<' and '>'), or nothing when it is not one of
// ours.
std::optional<Parsed> readTag(std::string_view body) {
    Parsed p{};
    // The name must match exactly apart from case, so a space inside the brackets makes it plain
    // text. Closing tags take no value.
    p.closing = !body.empty() && body.front() == '/';
    if (p.closing) body.remove_prefix(1);
    const auto eq = body.find('=');
    const std::string name = lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? "" : body.substr(eq + 1);
    if (name == "b") {
        p.tag = Tag::Bold;
        if (eq != std::string_view::npos) return std::nullopt;
    } else if (name == "i") {
        p.tag = Tag::Italic;
        if (eq != std::string_view::npos) return std::nullopt;
    } else if (name == "color") {
        p.tag = Tag::Color;
        if (p.closing) {
            if (eq != std::string_view::npos) return std::nullopt;
        } else {
            auto c = parseColorValue(value);
            if (!c) return std::nullopt;
            p.color = *c;
        }
    } else if (name == "size") {
        p.tag = Tag::Size;
        if (p.closing) {
            if (eq != std::string_view::npos) return std::nullopt;
        } else {
            auto s = parseSize(value);
            if (!s) return std::nullopt;
            p.size = *s;
        }
    } else {
        return std::nullopt;
    }
    return p;
}

void append(std::vector<TextRun>& runs, const TextRun& style, std::string_view text) {
    if (text.empty()) return;
    // Joins neighbouring stretches that end up in the same style, for example around a tag pair
    // with nothing inside, so no needless run arises.
    if (!runs.empty() && runs.back().sameStyle(style)) {
        runs.back().text += text;
        return;
    }
    TextRun r = style;
    r.text = std::string(text);
    runs.push_back(std::move(r));
}

// Each kind of tag has its own stack of the values to go back to, so tags may cross: in
// "<b>x<i>y</b>z</i>" over a plain base, x is bold, y is both and z is italic only. Closing
// returns to the enclosing value, at the outermost level that of the base. A tag left open holds
// to the end of the text. The pieces given to onText are views into the input.
template <class OnText>
void walk(std::string_view text, const TextRun& base, OnText onText) {
    TextRun style = base;
    style.text.clear();
    std::vector<bool> bolds, italics;
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::size_t i = 0, plainStart = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const auto close = text.find('>', i + 1);
        // No '>' follows any more, so no further tag can; the last line of the function delivers
        // the rest as plain text.
        if (close == std::string_view::npos) break;
        const auto inner = text.find('<', i + 1);
        if (inner < close) {  // "<a <b>": the first '<' is plain text
            i = inner;
            continue;
        }
        const auto tag = readTag(text.substr(i + 1, close - i - 1));
        bool applicable = false;
        if (tag) {
            if (!tag->closing) {
                applicable = true;
            } else {
                switch (tag->tag) {
                    case Tag::Bold:
                        applicable = !bolds.empty();
                        break;
                    case Tag::Italic:
                        applicable = !italics.empty();
                        break;
                    case Tag::Color:
                        applicable = !colors.empty();
                        break;
                    case Tag::Size:
                        applicable = !sizes.empty();
                        break;
                }
            }
        }
        if (!applicable) {
            // Only the scan moves on. plainStart stays before the refused tag, so its characters
            // go out with the next plain stretch: "<u>x" comes through unchanged.
            i = close + 1;
            continue;
        }
        // Text before the tag keeps the style it was written in.
        if (i > plainStart) onText(style, text.substr(plainStart, i - plainStart));
        switch (tag->tag) {
            case Tag::Bold:
                if (tag->closing) {
                    style.bold = bolds.back();
                    bolds.pop_back();
                } else {
                    bolds.push_back(style.bold);
                    style.bold = true;
                }
                break;
            case Tag::Italic:
                if (tag->closing) {
                    style.italic = italics.back();
                    italics.pop_back();
                } else {
                    italics.push_back(style.italic);
                    style.italic = true;
                }
                break;
            case Tag::Color:
                if (tag->closing) {
                    style.color = colors.back();
                    colors.pop_back();
                } else {
                    colors.push_back(style.color);
                    style.color = tag->color;
                }
                break;
            case Tag::Size:
                if (tag->closing) {
                    style.size = sizes.back();
                    sizes.pop_back();
                } else {
                    sizes.push_back(style.size);
                    style.size = tag->size;
                }
                break;
        }
        i = close + 1;
        plainStart = i;
    }
    if (text.size() > plainStart) onText(style, text.substr(plainStart));
}

}  // namespace

std::optional<Color> parseColorValue(std::string_view value) {
    value = unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view h = value.substr(1);
        if (h.size() != 3 && h.size() != 6 && h.size() != 8) return std::nullopt;
        int d[8];
        for (std::size_t k = 0; k < h.size(); ++k)
            if ((d[k] = hexDigit(h[k])) < 0) return std::nullopt;
        // A short digit stands for itself doubled, and d * 17 equals d * 16 + d: "#f80" gives 255,
        // 136, 0. In the eight-digit form the last pair is the alpha.
        if (h.size() == 3) return Color::rgba8(d[0] * 17, d[1] * 17, d[2] * 17);
        const int a = h.size() == 8 ? d[6] * 16 + d[7] : 255;
        return Color::rgba8(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
    }
    const std::string n = lower(value);
    if (n == "black") return Color(0, 0, 0);
    if (n == "white") return Color(1, 1, 1);
    if (n == "red") return Color(1, 0, 0);
    if (n == "green") return Color::hex(0x008000);
    if (n == "blue") return Color(0, 0, 1);
    if (n == "yellow") return Color(1, 1, 0);
    if (n == "orange") return Color::hex(0xFFA500);
    if (n == "purple") return Color::hex(0x800080);
    if (n == "grey" || n == "gray") return Color::hex(0x808080);
    if (n == "cyan") return Color(0, 1, 1);
    if (n == "magenta") return Color(1, 0, 1);
    // For an unknown name the empty result makes readTag refuse the tag, which then shows up as
    // text.
    return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text, const TextRun& base) {
    std::vector<TextRun> runs;
    walk(text, base,
         [&](const TextRun& style, std::string_view part) { append(runs, style, part); });
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    // The style plays no part in recognising tags, so a default base is enough here.
    TextRun base;
    walk(text, base, [&](const TextRun&, std::string_view part) { out += part; });
    return out;
}

}  // namespace engine::ui

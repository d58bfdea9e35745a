#pragma once
// Rich-text markup of labels: <b>, <i>, <color=…>, <size=…> with their closing tags.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine::ui {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 48;  // font size, canvas units
    bool sameStyle(const TextRun& o) const {
        return color == o.color && bold == o.bold && italic == o.italic && size == o.size;
    }
};

// Splits marked-up text into runs, starting from the style of `base` (its text ignored).
// Tags that are malformed, unknown or closed without being opened stay in the text as they
// stand. Adjacent runs of one style are merged; empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, const TextRun& base);
// The text without its valid tags.
std::string stripRichText(std::string_view text);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the names black, white, red, green, blue,
// yellow, orange, purple, grey/gray, cyan, magenta (quotes around the value allowed).
std::optional<Color> parseColorValue(std::string_view value);

}  // namespace engine::ui

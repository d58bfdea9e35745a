/*
 * Builds the board's procedural sprites from the game palette and the size constants of the
 * header; nothing is cached, so each call makes new sprites. The three coloured letter sets share
 * one builder, and a letter they lack gets a glyph that copies the look of an existing one.
 * Callers pick from the returned lists by position, so the order of the entries matters as much as
 * their look.
 */
#include "game/board/BoardLook.h"

#include <cstdint>

#include "game/widgets/Palette.h"

namespace game::board::look {

namespace ui = engine::ui;
namespace pal = game::palette;

ui::Color mix(ui::Color a, ui::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Entry i is the letter 'A' + i, the same numbering letterIndex gives, so the loop has to stay in
// alphabetical order without gaps.
std::vector<ui::Sprite> glyphSet(ui::Color color, const std::string& setName) {
    std::vector<ui::Sprite> set;
    set.reserve(26);
    for (char c = 'A'; c <= 'Z'; ++c)
        set.push_back(ui::Sprite::glyph(std::string(1, c), {kGlyphSize, kGlyphSize}, color)
                          .named(setName + "-" + c));
    return set;
}

std::vector<ui::Sprite> purpleGlyphs() {
    return glyphSet(pal::letterPurple, "purple");
}
std::vector<ui::Sprite> greenGlyphs() {
    return glyphSet(pal::letterGreen, "green");
}
std::vector<ui::Sprite> brownGlyphs() {
    return glyphSet(pal::letterBrown, "brown");
}

ui::Sprite glyphLike(const ui::Sprite& like, const std::string& letter) {
    // An invalid sprite has no look to copy, so size and colour fall back to those of a purple set
    // glyph.
    const engine::Vec2 size = like.valid() ? like.nativeSize : engine::Vec2{kGlyphSize, kGlyphSize};
    const ui::Color color = like.valid() ? like.fill : pal::letterPurple;
    return ui::Sprite::glyph(letter, size, color).named("glyph-" + letter);
}

std::vector<ui::Sprite> cellBackgrounds() {
    const engine::Vec2 size{kCellSize, kCellSize};
    auto cell = [&](ui::Color c, const char* name) {
        return ui::Sprite::roundedRect(size, 0.5f, c, 0.3f).named(name);
    };
    // The order is the state number. Each tint stays under one half, so the panel colour dominates
    // and the state only shades it.
    return {cell(pal::panel, "cell-idle"), cell(mix(pal::panel, pal::accent, 0.45f), "cell-traced"),
            cell(mix(pal::panel, pal::letterGreen, 0.3f), "cell-right"),
            cell(mix(pal::panel, pal::danger, 0.35f), "cell-wrong")};
}

ui::Sprite arrow() {
    return ui::Sprite::arrow({120, 64}, pal::accent).named("path-arrow");
}

ui::Sprite rowTile() {
    return ui::Sprite::roundedRect({kRowTileSize, kRowTileSize}, 0.18f, pal::panel, 0.25f)
        .named("row-tile");
}

std::vector<ui::Sprite> wordTileFaces() {
    const engine::Vec2 size{kWordTileSize, kWordTileSize};
    return {ui::Sprite::roundedRect(size, 0.18f, pal::panel, 0.2f).named("word-open"),
            ui::Sprite::roundedRect(size, 0.18f, pal::hiddenCell, 0.2f).named("word-hidden")};
}

ui::Sprite foundMark() {
    return ui::Sprite::glyph("\u2714", {64, 64}, pal::letterGreen).named("found");
}

ui::Sprite notFoundMark() {
    return ui::Sprite::glyph("\u2716", {64, 64}, pal::mutedText).named("not-found");
}

bool fontHasLetter(const std::string& letter) {
    const auto* s = reinterpret_cast<const unsigned char*>(letter.data());
    const std::size_t n = letter.size();
    std::uint32_t cp = 0;
    if (n == 1 && s[0] < 0x80) {
        cp = s[0];
    } else if (n == 2 && (s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
        // Five bits of the lead byte, then six of the second: C3 89 gives (3 << 6) | 9 = 0xC9. Two
        // bytes end at 0x7FF, enough for the blocks tested below.
        cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    } else {
        return false;  // empty, several characters, or outside the blocks below
    }
    // The gaps leave out the space, the control characters and the no-break space (0xA0), which
    // draw nothing, and the code points between the Latin and Greek ranges.
    return (cp >= 0x21 && cp <= 0x7E) || (cp >= 0xA1 && cp <= 0x24F) ||
           (cp >= 0x370 && cp <= 0x3FF) || (cp >= 0x400 && cp <= 0x4FF);
}

}  // namespace game::board::look

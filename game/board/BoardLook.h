#pragma once
// The board's sprites in the game's palette: the three glyph sets of the letter cells
// (purple idle letters, green key letters and right words, brown traced letters and other
// key letters), the four cell backgrounds, the path arrow, the tiles of the guess and hint
// rows and of the word rows, and the marks of the word list. All are procedural sprites.
#include <string>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Sprite.h"

namespace game::board::look {

// Size of a letter cell: round tiles 190 units across, so the 227 x 196 grid leaves a gap
// between neighbours and every cell is a thumb-sized target.
inline constexpr float kCellSize = 190;
// The glyph box inside a cell.
inline constexpr float kGlyphSize = 130;
// A tile of the guess and hint rows, and of the word rows.
inline constexpr float kRowTileSize = 110;
inline constexpr float kWordTileSize = 72;

// `a` moved towards `b` by `t` (0..1), alpha from `a`.
engine::ui::Color mix(engine::ui::Color a, engine::ui::Color b, float t);

// The 26 glyphs A to Z of a cell in `color`.
std::vector<engine::ui::Sprite> glyphSet(engine::ui::Color color, const std::string& setName);
std::vector<engine::ui::Sprite> purpleGlyphs();
std::vector<engine::ui::Sprite> greenGlyphs();
std::vector<engine::ui::Sprite> brownGlyphs();
// A glyph for a letter outside A to Z, in the colour and size of `like` (a glyph of a set).
engine::ui::Sprite glyphLike(const engine::ui::Sprite& like, const std::string& letter);

// Cell backgrounds by state: [0] idle, [1] traced / key letter, [2] right word / first key
// letter, [3] wrong word.
std::vector<engine::ui::Sprite> cellBackgrounds();

engine::ui::Sprite arrow();
// Tiles of the guess and hint rows.
engine::ui::Sprite rowTile();
// Word-row tiles: [0] open, [1] hidden.
std::vector<engine::ui::Sprite> wordTileFaces();
// Word-list marks.
engine::ui::Sprite foundMark();
engine::ui::Sprite notFoundMark();

// Whether the game's letter font (DejaVu Sans Bold) draws `letter`: one printable
// character of the Latin, Greek or Cyrillic blocks.
bool fontHasLetter(const std::string& letter);

}  // namespace game::board::look

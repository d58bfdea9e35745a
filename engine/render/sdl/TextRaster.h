#pragma once
// Text rasterisation with SDL_ttf: the shared layout (engine/render/TextLayout.h) drawn into
// one ARGB surface per text block.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/render/TextLayout.h"
#include "engine/ui/Color.h"

namespace engine::render::sdl {

// Open fonts by face and pixel size.
class FontCache {
  public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at that size, or null (logged once per file) when it cannot be opened. One
    // font is kept per file and style and set to the size asked for, so the font tables are
    // loaded once, not once per size; the pointer is valid until the next call.
    TTF_Font* get(bool bold, bool italic, int pixelSize);

  private:
    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    std::map<std::tuple<std::string, bool>, Open> fonts_;  // path, italic
    std::map<std::string, bool> failed_;
};

using render::TextRequest;

struct TextBlock {
    SDL_Surface* surface = nullptr;  // owned by the caller; null for an empty block
    int width = 0, height = 0;
    // Where the text ends (for a caret): the end of the last line, in block pixels.
    int endX = 0, endTop = 0, endHeight = 0;
};

// Lays out and draws the text. The surface is at most 2048 x 2048 pixels (cut beyond).
TextBlock rasterizeText(FontCache& fonts, const TextRequest& request);

// A short text centred in a box of the given pixel size (glyph sprites).
SDL_Surface* rasterizeGlyph(FontCache& fonts, const std::string& text, bool bold, int fontPixels,
                            ui::Color color, int boxWidth, int boxHeight);

// Straight-alpha "over" of `src` onto `dst` at (x, y); both ARGB8888.
void blitOver(SDL_Surface* dst, SDL_Surface* src, int x, int y);

}  // namespace engine::render::sdl

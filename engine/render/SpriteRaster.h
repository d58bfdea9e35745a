#pragma once
// Rasterises procedural sprites into pixels on the CPU, anti-aliased. Independent of SDL so
// the shapes can be checked without a renderer. Glyph sprites need a font and are drawn by
// the SDL text code instead (this gives an empty image for them).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine::render {

// Pixels as 0xAARRGGBB words (straight, not premultiplied alpha), rows top to bottom.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height)
                   ? 0
                   : pixels[static_cast<std::size_t>(y) * width + x];
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

inline constexpr int kMaxRaster = 4096;

// The sprite drawn to fill width x height pixels (each at least 1, at most kMaxRaster).
PixelImage rasterizeSprite(const ui::Sprite& sprite, int width, int height);
// The same straight into `pixels` (w x h, rows `pitch` pixels apart): false, leaving them as
// they are, for a sprite drawn elsewhere (glyphs, none) or a size out of range.
bool rasterizeSpriteInto(const ui::Sprite& sprite, int w, int h, std::uint32_t* pixels,
                         std::size_t pitch);

// Row `y` (0 at the top) of a gradient sprite `height` pixels high: every pixel of a row is
// the same.
std::uint32_t gradientPixel(const ui::Sprite& sprite, int y, int height);

// Straight-alpha "over": draws `src` (0xAARRGGBB) onto `dst`.
std::uint32_t blendOver(std::uint32_t dst, std::uint32_t src);

}  // namespace engine::render

// Draws the web game's app icon with the game's own sprites and colours: the background
// gradient, a rounded panel tile with its shadow, and the amber star of the points counter.
// Run by the build on node (make-site.py):
//   node lexitorn-icon.js OUT SIZE [maskable]
// writes SIZE x SIZE pixels to OUT as 0xAARRGGBB words, little-endian, rows top to bottom. A
// maskable icon keeps its drawing inside the middle 80 %, which every launcher's mask shows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/SpriteRaster.h"
#include "engine/ui/Sprite.h"
#include "game/widgets/Palette.h"

namespace {

using engine::render::PixelImage;
using engine::ui::Sprite;
namespace palette = game::palette;

// Draws `part` over `out` with its top left at (x, y).
void drawOver(PixelImage& out, const PixelImage& part, int x, int y) {
    for (int py = 0; py < part.height; ++py)
        for (int px = 0; px < part.width; ++px) {
            const int ox = x + px, oy = y + py;
            if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) continue;
            std::uint32_t& d = out.pixels[static_cast<std::size_t>(oy) * out.width + ox];
            d = engine::render::blendOver(d, part.at(px, py));
        }
}

PixelImage icon(int size, bool maskable) {
    PixelImage out = engine::render::rasterizeSprite(
        Sprite::gradient({1, 1}, palette::backgroundTop, palette::backgroundBottom), size, size);
    // The tile fills most of the icon, or the safe middle of a maskable one.
    const int tile = maskable ? size * 56 / 100 : size * 78 / 100;
    const PixelImage panel = engine::render::rasterizeSprite(
        Sprite::roundedRect({1, 1}, 0.18f, palette::panel, 0.25f), tile, tile);
    drawOver(out, panel, (size - tile) / 2, (size - tile) / 2);
    const int star = tile * 70 / 100;
    const PixelImage mark =
        engine::render::rasterizeSprite(Sprite::star(1, palette::accent), star, star);
    drawOver(out, mark, (size - star) / 2, (size - star) / 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lexitorn-icon OUT SIZE [maskable]\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "lexitorn-icon: the size must be 16 to 1024\n");
        return 2;
    }
    const PixelImage image = icon(size, argc > 3 && std::string(argv[3]) == "maskable");
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "lexitorn-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    const std::size_t n = image.pixels.size();
    const bool ok = std::fwrite(image.pixels.data(), sizeof(std::uint32_t), n, f) == n;
    return std::fclose(f) == 0 && ok ? 0 : 1;
}

// Text rasterising with one font object per file serving every size: a text comes out the
// same whatever was rasterised before it, rich text with runs of several sizes included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/sdl/TextRaster.h"

namespace {

using engine::render::sdl::FontCache;
using engine::render::sdl::TextBlock;
using engine::render::sdl::TextRequest;

struct Picture {
    int w = 0, h = 0, endX = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};

Picture draw(FontCache& fonts, const TextRequest& req) {
    TextBlock b = engine::render::sdl::rasterizeText(fonts, req);
    Picture p{b.width, b.height, b.endX, {}};
    if (SDL_Surface* s = b.surface) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
            p.pixels.insert(p.pixels.end(), row, row + s->w);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return p;
}

TEST(TextRaster, TextsComeOutTheSameWhateverWasDrawnBefore) {
    TextRequest rich;
    rich.text = "Word <size=80>BIG</size>\n\n<b>bold</b> <size=20>small</size> end";
    rich.richText = true;
    rich.fontSize = 40;
    rich.color = engine::ui::Color(1, 1, 1);
    rich.wrapWidth = 260;
    TextRequest plain;
    plain.text = "SCORE 120";
    plain.fontSize = 64;
    plain.bold = true;
    plain.color = engine::ui::Color(1, 0.8f, 0.2f);

    FontCache fresh1, fresh2;
    const Picture richAlone = draw(fresh1, rich);
    const Picture plainAlone = draw(fresh2, plain);
    ASSERT_GT(richAlone.w, 0);
    ASSERT_GT(plainAlone.w, 0);
    // The rich text's first line is as tall as its biggest run, taller than the base size.
    EXPECT_GT(richAlone.h, 80);

    FontCache shared;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(draw(shared, plain), plainAlone) << round;
        EXPECT_EQ(draw(shared, rich), richAlone) << round;
    }
}

}  // namespace

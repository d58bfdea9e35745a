/*
 * Checks the pixels that sprites turn into, without a window or a renderer. Shapes are probed at
 * chosen points for full or no cover, then colours, shadows and blending are compared by value.
 * The last test paints the same sprites into a caller's buffer and holds them against the picture
 * from rasterizeSprite, so both ways of drawing must stay in step.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRaster.h"

using namespace engine;
using namespace engine::render;
using engine::ui::Color;
using engine::ui::Sprite;

namespace {
// Pixels are 0xAARRGGBB, so alpha is the top byte and the colour is the lower three.
int alpha(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}
std::uint32_t rgb(std::uint32_t p) {
    return p & 0xFFFFFF;
}
}  // namespace

TEST(SpriteRaster, ShapesCoverWhatTheyShould) {
    struct Probe {
        int x, y;
        bool opaque;
    };
    struct Case {
        const char* what;
        Sprite sprite;
        int w, h;
        std::vector<Probe> probes;
    };
    const Color white(1, 1, 1);
    // Probes sit clearly inside or outside a shape, since an edge pixel may be partly covered. In
    // the circle, (1, 1) is about 69 from the centre, beyond the radius of 50, while (50, 2) is
    // about 48 away. The star has a point at the top and a gap at the bottom; the arrow points
    // right.
    const std::vector<Case> cases = {
        {"circle",
         Sprite::circle(100, white),
         100,
         100,
         {{50, 50, true}, {1, 1, false}, {98, 98, false}, {50, 2, true}}},
        {"rounded rect",
         Sprite::roundedRect({200, 100}, 0.18f, white),
         200,
         100,
         {{0, 0, false}, {199, 99, false}, {100, 0, true}, {0, 50, true}, {100, 50, true}}},
        {"star",
         Sprite::star(100, white),
         100,
         100,
         {{50, 50, true}, {50, 3, true}, {30, 10, false}, {50, 95, false}}},
        {"arrow",
         Sprite::arrow({200, 100}, white),
         200,
         100,
         {{197, 50, true}, {197, 5, false}, {5, 50, true}, {5, 10, false}, {100, 5, true}}},
        {"medal",
         Sprite::medal(100, white, white),
         100,
         100,
         {{50, 40, true}, {30, 90, true}, {50, 97, false}, {2, 2, false}}},
        {"plain", Sprite::plain({10, 10}, white), 10, 10, {{0, 0, true}, {9, 9, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelImage img = rasterizeSprite(c.sprite, c.w, c.h);
        // The size is asserted before the probes, because they index the picture by it.
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            if (p.opaque)
                EXPECT_EQ(alpha(img.at(p.x, p.y)), 255);
            else
                EXPECT_EQ(alpha(img.at(p.x, p.y)), 0);
        }
    }
}

TEST(SpriteRaster, ColoursGradientsAndShadows) {
    const PixelImage g = rasterizeSprite(
        Sprite::gradient({4, 100}, Color::hex(0x2B1646), Color::hex(0x4A2377)), 4, 100);
    // The first and last rows must have the end colours exactly, so the blend has to reach both
    // ends within 100 rows.
    EXPECT_EQ(rgb(g.at(0, 0)), 0x2B1646u);
    EXPECT_EQ(rgb(g.at(0, 99)), 0x4A2377u);
    EXPECT_EQ(alpha(g.at(2, 50)), 255);

    // With a shadow the face ends above the bottom and a dark translucent band shows below.
    const PixelImage s =
        rasterizeSprite(Sprite::roundedRect({100, 100}, 0.1f, Color(1, 1, 1), 0.3f), 100, 100);
    EXPECT_EQ(s.at(50, 50), 0xFFFFFFFFu);
    // Row 98 lies in the shadow band. A strength of 0.3 gives an alpha of about 76 at most, and
    // the limits of 40 and 120 leave room for a soft edge.
    const std::uint32_t below = s.at(50, 98);
    EXPECT_GT(alpha(below), 40);
    EXPECT_LT(alpha(below), 120);
    EXPECT_EQ(rgb(below), 0u);

    // Out-of-range sizes are clamped, glyphs are left to the text code.
    EXPECT_EQ(rasterizeSprite(Sprite::plain({1, 1}, Color(1, 1, 1)), 0, -5).width, 1);
    // Glyphs and a default sprite give an empty picture, which callers have to check for before
    // they read pixels.
    EXPECT_TRUE(rasterizeSprite(Sprite::glyph("A", {10, 10}, Color(1, 1, 1)), 10, 10).empty());
    EXPECT_TRUE(rasterizeSprite(Sprite{}, 10, 10).empty());

    // Straight-alpha over: half red over opaque blue.
    EXPECT_EQ(blendOver(0xFF0000FFu, 0x80FF0000u), 0xFF80007Fu);
    // Above, alpha 0x80 is 128 of 255, so red becomes 128 (0x80) and blue keeps 127 (0x7F). Over a
    // fully clear pixel the source comes back unchanged: its red stays 0xFF and is not darkened by
    // its alpha.
    EXPECT_EQ(blendOver(0u, 0x80FF0000u), 0x80FF0000u);
}

// Painting into a buffer with padded rows (as into a locked texture) gives the same pixels as
// the picture, leaves the padding alone, and refuses glyphs and sizes out of range.
TEST(SpriteRaster, PaintingIntoRowsMatchesThePicture) {
    const Color fill(0.9f, 0.3f, 0.1f), accent(0.1f, 0.2f, 0.8f);
    for (const Sprite& s :
         {Sprite::roundedRect({50, 30}, 0.3f, fill, 0.4f), Sprite::gradient({50, 30}, fill, accent),
          Sprite::star(40, fill), Sprite::medal(40, fill, accent)}) {
        // The size differs from that of the sprites, so they are also scaled. The pitch is in
        // pixels, which leaves 4 pixels of padding in each row.
        constexpr int w = 37, h = 23, pitch = 41;
        const PixelImage img = rasterizeSprite(s, w, h);
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(pitch) * h, 0xDEADBEEFu);
        ASSERT_TRUE(rasterizeSpriteInto(s, w, h, rows.data(), pitch));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < pitch; ++x)
                EXPECT_EQ(rows[static_cast<std::size_t>(y) * pitch + x],
                          x < w ? img.at(x, y) : 0xDEADBEEFu)
                    << x << "," << y;
    }
    // Room for just 4 x 4 pixels, so each refusal has to come before the first write.
    std::vector<std::uint32_t> px(16, 7);
    EXPECT_FALSE(rasterizeSpriteInto(Sprite::glyph("A", {4, 4}, fill), 4, 4, px.data(), 4));
    // A width of 0 is refused here, whereas rasterizeSprite raises it to 1.
    EXPECT_FALSE(rasterizeSpriteInto(Sprite::plain({4, 4}, fill), 0, 4, px.data(), 4));
    // A pitch of 3 is less than the width of 4, so rows would overlap.
    EXPECT_FALSE(rasterizeSpriteInto(Sprite::plain({4, 4}, fill), 4, 4, px.data(), 3));
    EXPECT_FALSE(rasterizeSpriteInto(Sprite::plain({4, 4}, fill), kMaxRaster + 1, 1, px.data(),
                                     kMaxRaster + 1));
    // One check after all the refusals: none of them may have changed a pixel.
    EXPECT_EQ(px, std::vector<std::uint32_t>(16, 7));
}

/*
 * Draws small scenes offscreen and reads single pixels back to prove where things land, what
 * covers what and which work is skipped. A test builds objects under a canvas, steps the headless
 * driver, renders with an OffscreenRenderer and then compares pixels or reads counters. pixelOf
 * turns canvas units, y up, into pixel coordinates, y down; probe picks the pixel and diff
 * measures the distance to the expected colour. The kW by kH output shows 0.4 pixels per unit. The
 * counters in lastFrame() describe the latest render, so they are read before the next one.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/headless/Driver.h"
#include "engine/render/Offscreen.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/sdl/SceneRenderer.h"

using namespace rendertest;
using engine::render::OffscreenRenderer;

namespace {

// Colour distance in 8-bit steps (largest channel difference, alpha left out).
int diff(const Color& a, const Color& b) {
    // Rounding to the nearest step, halves away from zero, puts 0.5 at 128, since 0.5 * 255 is
    // 127.5; truncation would give 127 and shift comparisons by a step.
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::max(
        {std::abs(ch(a.r) - ch(b.r)), std::abs(ch(a.g) - ch(b.g)), std::abs(ch(a.b) - ch(b.b))});
}

Color probe(const OffscreenRenderer& r, Vec2 p) {
    return r.pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// The renderer clears to black where no canvas names a backdrop.
const Color kBackground = Color(0, 0, 0);

}  // namespace

TEST(OffscreenRender, RedSquareIsWhereItShouldBeAndThePngMatches) {
    headless::Driver d;
    Object* canvas = createCanvas();
    image(canvas, "red", {-300, 600}, {200, 200}, Color(1, 0, 0));
    d.step();

    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.ok());
    r.render(d.engine());
    const Vec2 c = pixelOf({-300, 600});  // 80 x 80 pixels around this point
    EXPECT_LE(diff(probe(r, c), Color(1, 0, 0)), 1);
    // The square's half side is 100 units, which is 40 pixels. An offset of 36 is therefore still
    // red and 45 is past the edge, leaving room for edge rounding while a clearly wrong size
    // fails.
    EXPECT_LE(diff(probe(r, c + Vec2{36, -36}), Color(1, 0, 0)), 1);
    EXPECT_LE(diff(probe(r, c + Vec2{45, 0}), kBackground), 1);
    EXPECT_LE(diff(probe(r, c + Vec2{0, 45}), kBackground), 1);
    EXPECT_LE(diff(probe(r, pixelOf({300, -600})), kBackground), 1);

    const auto path = std::filesystem::path(LEXITORN_BINARY_DIR) / "render-red-square.png";
    // A picture left by an earlier run would let the load below succeed even if nothing was
    // written now.
    std::filesystem::remove(path);
    ASSERT_TRUE(engine::render::renderToPng(d.engine(), kW, kH, path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // The decoder chooses its own pixel format, so the copy in ARGB8888 gives the 32-bit layout
    // that the read below relies on. The loaded surface is freed before the assertion, because a
    // failed ASSERT leaves the function at once.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, kW);
    EXPECT_EQ(argb->h, kH);
    // The pitch is the row length in bytes and may include padding, so the row is found by byte
    // arithmetic first and only then viewed as 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<int>(c.y) * argb->pitch);
    EXPECT_EQ(row[static_cast<int>(c.x)] & 0xFFFFFF, 0xFF0000u);
    SDL_FreeSurface(argb);

    // A path that cannot be written fails with an error line.
    LogCapture capture;
    EXPECT_FALSE(engine::render::renderToPng(d.engine(), kW, kH, "/nonexistent-dir/x.png"));
    // The capture starts after the successful export, so exactly this failing call accounts for
    // the count of one.
    EXPECT_EQ(capture.errorCount(), 1);
}

TEST(OffscreenRender, LaterSiblingsDrawOnTopAndAlphaBlends) {
    headless::Driver d;
    Object* canvas = createCanvas();
    image(canvas, "white", {0, 0}, {400, 400}, Color(1, 1, 1));
    // White spans x from -200 to 200 and blue from -100 to 300. The probes at -150, 50 and 250
    // thus see white alone, blue over white and blue over the background.
    image(canvas, "blue", {100, 0}, {400, 400}, Color(0, 0, 1, 0.5f));
    Object* group = createObject("group", canvas);
    // The red image itself is opaque; the half blend expected of it comes from its parent's group
    // alpha alone.
    group->addComponent<CanvasGroup>()->setAlpha(0.5f);
    image(group, "red", {-100, -600}, {200, 200}, Color(1, 0, 0));
    image(canvas, "whiteUnder", {-100, 600}, {200, 200}, Color(1, 1, 1));
    Object* hidden = image(canvas, "hidden", {-100, 600}, {200, 200}, Color(0, 0, 0));
    // The black image covers the same area as whiteUnder and comes later, so it would hide the
    // white completely if inactive objects were drawn.
    hidden->setActive(false);
    d.step();

    OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    EXPECT_LE(diff(probe(r, pixelOf({-150, 0})), Color(1, 1, 1)), 1);
    EXPECT_LE(diff(probe(r, pixelOf({50, 0})), Color(0.5f, 0.5f, 1)), 2);  // blue over white
    const Color overBg = lerp(kBackground, Color(0, 0, 1), 0.5f);
    EXPECT_LE(diff(probe(r, pixelOf({250, 0})), overBg), 2);  // blue over the background
    EXPECT_LE(diff(probe(r, pixelOf({-100, -600})), lerp(kBackground, Color(1, 0, 0), 0.5f)), 2);
    EXPECT_LE(diff(probe(r, pixelOf({-100, 600})), Color(1, 1, 1)), 1);  // inactive: not drawn
}

TEST(OffscreenRender, TurnedTextIsDrawnInsideItsTurnedBounds) {
    for (float angle : {0.0f, 90.0f}) {
        SCOPED_TRACE(angle);
        headless::Driver d;
        Object* canvas = createCanvas();
        Text* t = label(canvas, "label", {0, 0}, {700, 140}, "HELLO WORLD", 80, Color(1, 1, 1));
        t->setFontStyle(FontStyle::Bold);
        t->setWrap(false);
        t->object().setLocalEulerAngles({0, 0, angle});
        d.step();
        OffscreenRenderer r(kW, kH);
        r.render(d.engine());

        // The label covers 280 x 56 pixels around the centre, turned or not.
        const Vec2 c = pixelOf({0, 0});
        int inLong = 0, inCross = 0;
        for (int y = -150; y <= 150; ++y)
            for (int x = -150; x <= 150; ++x) {
                if (diff(r.pixel(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y),
                         kBackground) < 40)
                    continue;
                const bool alongX = std::abs(x) < 140 && std::abs(y) < 28;
                const bool alongY = std::abs(y) < 140 && std::abs(x) < 28;
                // Both rectangles share the middle square of 56 by 56 pixels, where text says
                // nothing about the direction, so it is left out. At 90 degrees the offset (5,
                // 100) counts as along the label, while (100, 5) raises inCross.
                if (angle == 0 ? (alongX && !alongY) : (alongY && !alongX)) ++inLong;
                if (angle == 0 ? (!alongX) : (!alongY)) ++inCross;
            }
        EXPECT_GT(inLong, 400) << "text pixels along the label";
        EXPECT_EQ(inCross, 0) << "text pixels outside the label's bounds";
    }
}

TEST(OffscreenRender, FillsDrawOnlyTheirPart) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* bar = image(canvas, "bar", {0, 600}, {400, 100}, Color(1, 1, 1));
    bar->getComponent<Image>()->setFillMethod(FillMethod::Horizontal);
    // The bar spans x from -200 to 200 and fills from the left, so half of it ends at 0: the probe
    // at -150 is white and the one at 150 is not.
    bar->getComponent<Image>()->setFillAmount(0.5f);
    Object* column = image(canvas, "column", {-400, 0}, {100, 400}, Color(1, 1, 1),
                           Sprite::roundedRect({100, 400}, 0.1f));
    column->getComponent<Image>()->setFillMethod(FillMethod::Vertical);
    column->getComponent<Image>()->setFillAmount(0.25f);
    Object* ring = image(canvas, "ring", {200, -500}, {300, 300}, Color(1, 1, 1));
    auto* ri = ring->getComponent<Image>();
    ri->setFillMethod(FillMethod::Radial);
    ri->setFillOrigin(FillOrigin::Top);
    ri->setFillAmount(0.25f);  // clockwise from 12 to 3 o'clock
    d.step();
    OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    const Color white(1, 1, 1);
    EXPECT_LE(diff(probe(r, pixelOf({-150, 600})), white), 1);
    EXPECT_LE(diff(probe(r, pixelOf({150, 600})), kBackground), 1);
    EXPECT_LE(diff(probe(r, pixelOf({-400, -150})), white), 1);  // the bottom quarter
    EXPECT_LE(diff(probe(r, pixelOf({-400, 0})), kBackground), 1);
    // Offsets of 80 on both axes lie on the diagonal of a quadrant, far from the fill's straight
    // edges at 12 and 3 o'clock.
    EXPECT_LE(diff(probe(r, pixelOf({200 + 80, -500 + 80})), white), 1);  // upper right
    EXPECT_LE(diff(probe(r, pixelOf({200 - 80, -500 + 80})), kBackground), 1);
    EXPECT_LE(diff(probe(r, pixelOf({200 + 80, -500 - 80})), kBackground), 1);

    ri->setFillClockwise(false);  // now 12 to 9 o'clock
    r.render(d.engine());
    EXPECT_LE(diff(probe(r, pixelOf({200 - 80, -500 + 80})), white), 1);
    EXPECT_LE(diff(probe(r, pixelOf({200 + 80, -500 + 80})), kBackground), 1);
}

TEST(OffscreenRender, TurnedAndMirroredImages) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* diamond = image(canvas, "diamond", {300, -600}, {200, 200}, Color(0, 1, 0));
    diamond->setLocalEulerAngles({0, 0, 45});
    // An arrow (pointing +x) mirrored in x points left: its tip is on the left.
    Object* arrow =
        image(canvas, "arrow", {-300, 600}, {300, 150}, Color(1, 1, 1), Sprite::arrow({300, 150}));
    arrow->setLocalScale({-1, 1, 1});
    d.step();
    OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    const Color green(0, 1, 0);
    EXPECT_LE(diff(probe(r, pixelOf({300, -600})), green), 1);
    // Half the diagonal of a 200 unit square is about 141, so 130 straight up is green only once
    // the square is turned. The old corner point (90, 90) falls outside, as 90 + 90 exceeds 141.
    EXPECT_LE(diff(probe(r, pixelOf({300, -600 + 130})), green), 1);  // a tip of the diamond
    EXPECT_LE(diff(probe(r, pixelOf({300 + 90, -600 + 90})), kBackground), 1);   // the old corner
    EXPECT_LE(diff(probe(r, pixelOf({-300 - 120, 600})), Color(1, 1, 1)), 1);    // tip, left
    EXPECT_LE(diff(probe(r, pixelOf({-300 + 140, 600 + 60})), kBackground), 1);  // tail corner
}

TEST(OffscreenRender, LetterboxBarsAndMasks) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* full = createObject("full", canvas);
    full->addComponent<Image>()->setColor(Color(1, 1, 1));
    rectTransformOf(*full).fitToParent();
    Object* mask = image(canvas, "mask", {0, 0}, {200, 200}, Color(0, 0, 1));
    mask->addComponent<RectMask>();
    // The child reaches 400 units to either side but its mask only 100. Of the later probes, x 50
    // lies in both and x 250 only in the child.
    image(mask, "wide", {0, 0}, {800, 100}, Color(1, 0, 0));
    d.step();

    OffscreenRenderer r(1000, 1000);  // square: bars left and right of the portrait canvas
    r.scene()->clearColor = Color(0, 0, 0);
    r.render(d.engine());
    EXPECT_LE(diff(r.pixel(10, 500), Color(0, 0, 0)), 1);
    EXPECT_LE(diff(r.pixel(990, 500), Color(0, 0, 0)), 1);
    EXPECT_LE(diff(r.pixel(500, 10), Color(1, 1, 1)), 1);
    // A canvas's backdrop colours the bars, over the renderer's own colour; a frame that
    // changed only the backdrop is drawn.
    EXPECT_TRUE(r.scene()->renderIfChanged(d.engine(), 1000, 1000));
    // The call before this one draws although render() has just drawn the same scene; it sets the
    // state that this call finds unchanged.
    EXPECT_FALSE(r.scene()->renderIfChanged(d.engine(), 1000, 1000));
    canvas->getComponent<Canvas>()->setBackdrop(Color(0, 0.5f, 0));
    EXPECT_TRUE(r.scene()->renderIfChanged(d.engine(), 1000, 1000));
    EXPECT_LE(diff(r.pixel(10, 500), Color(0, 0.5f, 0)), 1);
    canvas->getComponent<Canvas>()->setBackdrop(std::nullopt);
    r.render(d.engine());
    EXPECT_LE(diff(r.pixel(10, 500), Color(0, 0, 0)), 1);
    const Vec2 inside = pixelOf({50, 0}, 1000, 1000), outside = pixelOf({250, 0}, 1000, 1000);
    EXPECT_LE(diff(probe(r, inside), Color(1, 0, 0)), 1);
    EXPECT_LE(diff(probe(r, outside), Color(1, 1, 1)), 1);  // the mask cut the red bar off
    // Drawing at another size does not change the layout the game sees.
    EXPECT_EQ(rectTransformOf(*canvas).size(), kReferenceResolution);
}

TEST(OffscreenRender, UnchangedTextAndSpritesAreNotRasterisedAgain) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Text* t = label(canvas, "score", {0, 0}, {600, 120}, "Score 10", 60, Color(1, 1, 1));
    image(canvas, "tile", {0, 300}, {140, 140}, Color(1, 1, 1), Sprite::roundedRect({140, 140}));
    d.step();
    OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    EXPECT_EQ(r.scene()->lastFrame().textsRasterised, 1);
    EXPECT_EQ(r.scene()->lastFrame().spritesRasterised, 1);
    r.render(d.engine());
    // render() draws everything again, as the count of two graphics shows, but takes both pictures
    // from the textures made in the first pass.
    EXPECT_EQ(r.scene()->lastFrame().textsRasterised, 0);
    EXPECT_EQ(r.scene()->lastFrame().spritesRasterised, 0);
    EXPECT_EQ(r.scene()->lastFrame().graphics, 2);
    t->setText("Score 20");
    r.render(d.engine());
    EXPECT_EQ(r.scene()->lastFrame().textsRasterised, 1);
    // Alpha alone (a fade) reuses the texture.
    t->setColor(Color(1, 1, 1, 0.5f));
    r.render(d.engine());
    EXPECT_EQ(r.scene()->lastFrame().textsRasterised, 0);
}

TEST(OffscreenRender, UprightTexturesCoverWholePixelsAndAreCopiedUnscaled) {
    headless::Driver d;
    Object* canvas = createCanvas();
    // At 0.4 pixels per unit, two tiles 101.3 units wide (40.52 pixels) meet at a fraction
    // of a pixel; the label sits between pixels too.
    const Color red(1, 0, 0);
    const Sprite solid = Sprite::gradient({101.3f, 77.7f}, red, red);
    const float seam = 0.7f;
    // The centres lie half a width, 50.65, either side of the seam, so both tiles have an edge at
    // x 0.7, or 0.28 pixels from the middle. Rounding position and size separately could leave a
    // gap there.
    image(canvas, "left", {seam - 50.65f, 10.3f}, {101.3f, 77.7f}, Color(1, 1, 1), solid);
    Object* right =
        image(canvas, "right", {seam + 50.65f, 10.3f}, {101.3f, 77.7f}, Color(1, 1, 1), solid);
    label(canvas, "label", {3.3f, -300.9f}, {600, 120}, "Score 10", 60, Color(1, 1, 1));
    d.step();
    OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    EXPECT_EQ(r.scene()->lastFrame().graphics, 3);
    EXPECT_EQ(r.scene()->lastFrame().scaledCopies, 0);
    // Red from the left tile's rounded edge to the right tile's, no gap at the seam.
    const Vec2 from = pixelOf({seam - 101.3f, 10.3f}), to = pixelOf({seam + 101.3f, 10.3f});
    const int y = static_cast<int>(from.y);
    // The expected edges are the exact ones rounded to the nearest pixel; x1 is the first column
    // after the right tile, so the loop stops before it.
    const int x0 = static_cast<int>(std::lround(from.x)), x1 = static_cast<int>(std::lround(to.x));
    for (int x = x0; x < x1; ++x) EXPECT_LE(diff(r.pixel(x, y), red), 1) << "at x " << x;
    EXPECT_LE(diff(r.pixel(x0 - 1, y), kBackground), 1);
    EXPECT_LE(diff(r.pixel(x1, y), kBackground), 1);

    // Turned, the tile goes through the transforming copy.
    right->setLocalEulerAngles({0, 0, 15});
    r.render(d.engine());
    EXPECT_EQ(r.scene()->lastFrame().scaledCopies, 1);
}

// An opaque upright gradient is filled row by row: every pixel is exactly the texture's
// colour for its row, tinted as a copy is; a see-through one still blends over what is below.
TEST(OffscreenRender, GradientsMatchTheirTextureRowForRow) {
    headless::Driver d;
    Object* canvas = createCanvas();
    const Sprite gradient =
        Sprite::gradient({100, 100}, Color(0.9f, 0.2f, 0.4f), Color(0.1f, 0.6f, 0.9f));
    Object* full = createObject("full", canvas);
    auto* img = full->addComponent<Image>();
    img->setSprite(gradient);
    // In 8-bit steps this tint is 128, 255 and 204, the factors used for the expected pixel below.
    img->setColor(Color(0.5f, 1, 0.8f));
    rectTransformOf(*full).fitToParent();
    d.step();
    OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    // Takes one channel out of a packed pixel and scales it with integer division, which drops the
    // fraction: 230 with factor 128 gives 29440 / 255, so 115.
    const auto tint = [](std::uint32_t p, int shift, int m) {
        return ((p >> shift) & 0xFF) * m / 255;
    };
    for (int y = 0; y < kH; ++y) {
        const std::uint32_t p = engine::render::gradientPixel(gradient, y, kH);
        const std::uint32_t want =
            0xFF000000u | (tint(p, 16, 128) << 16) | (tint(p, 8, 255) << 8) | tint(p, 0, 204);
        for (const int x : {0, kW / 2, kW - 1}) ASSERT_EQ(r.pixelArgb(x, y), want) << x << "," << y;
    }
    img->setColor(Color(1, 1, 1, 0.5f));
    d.step();
    r.render(d.engine());
    const Color mid = r.pixel(kW / 2, kH / 2);
    const std::uint32_t p = engine::render::gradientPixel(gradient, kH / 2, kH);
    const Color opaque = Color::rgba8((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, 0xFF);
    // Over black, a half-transparent gradient must differ clearly from both the background and the
    // opaque colour; equality with either would mean that no blending took place.
    EXPECT_GT(diff(mid, kBackground), 10);
    EXPECT_GT(diff(mid, opaque), 10);
}

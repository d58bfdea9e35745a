// A scene with every kind of thing the renderer draws, written to ui-showcase.png in the
// build folder for people to look at, and checked at a few points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/headless/Driver.h"
#include "engine/render/Offscreen.h"

using namespace rendertest;
// Colours of this showcase: a dark slate ground, light tiles and four easily told glyph and
// shape colours.
namespace pal {
// The values read as red, green and blue bytes, so 0x1E2A3A is 30, 42, 58.
const Color backgroundTop = Color::hex(0x1E2A3A);
const Color backgroundBottom = Color::hex(0x34506E);
const Color panel = Color::hex(0xF2F4F8);
const Color hiddenCell = Color::hex(0x56708F);
const Color letterPurple = Color::hex(0x3B4C9B);
const Color letterGreen = Color::hex(0x1F9E6E);
const Color letterBrown = Color::hex(0xB5651D);
const Color accent = Color::hex(0xF2C14E);
const Color onAccent = Color::hex(0x1E2A3A);
const Color danger = Color::hex(0xD7263D);
const Color mutedText = Color::hex(0xA9B8CC);
}  // namespace pal

TEST(Showcase, DrawsTextShapesAlphaAndRotation) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* bg = createObject("background", canvas);
    bg->addComponent<Image>()->setSprite(
        Sprite::gradient({1265, 2732}, pal::backgroundTop, pal::backgroundBottom));
    rectTransformOf(*bg).fitToParent();

    Text* title = label(canvas, "title", {0, 1150}, {1200, 200}, "Lexitorn", 150, pal::panel);
    title->setFontStyle(FontStyle::Bold);
    // The inline tags override the label's own style for the words they enclose: "big" is set at
    // 80 while the rest stays at 64.
    label(canvas, "rich", {0, 950}, {1200, 120},
          "<color=#2EAD5B>green</color> <b>bold</b> <size=80>big</size> <color=#E5484D>red</color>",
          64, pal::panel);
    label(canvas, "wrapped", {0, 760}, {900, 220},
          "Labels wrap at spaces when a line is longer than the label is wide.", 52,
          pal::mutedText);

    // Letter tiles with shadows, glyphs on top.
    const char* letters[] = {"L", "E", "X", "I"};
    const Color glyphColours[] = {pal::letterPurple, pal::letterGreen, pal::letterBrown,
                                  pal::letterPurple};
    for (int i = 0; i < 4; ++i) {
        // Centres are 250 units apart from -375 to 375, so tiles 200 wide leave gaps of 50. The
        // white image colour leaves the sprite's own panel colour as it is.
        Object* tile =
            image(canvas, std::string("tile") + letters[i], {-375.0f + 250 * i, 450}, {200, 200},
                  Color(1, 1, 1), Sprite::roundedRect({200, 200}, 0.18f, pal::panel, 0.35f));
        // The glyph is a child of its tile, so its position counts from the tile's centre, 5 units
        // up, and it is drawn after the tile.
        image(tile, "glyph", {0, 5}, {200, 200}, Color(1, 1, 1),
              Sprite::glyph(letters[i], {200, 200}, glyphColours[i]));
    }
    // Shapes.
    image(canvas, "circle", {-420, 120}, {220, 220}, pal::accent,
          Sprite::circle(220, Color(1, 1, 1), 0.3f));
    image(canvas, "star", {-140, 120}, {220, 220}, pal::accent, Sprite::star(220));
    Object* arrow =
        image(canvas, "arrow", {140, 120}, {240, 120}, pal::danger, Sprite::arrow({240, 120}));
    arrow->setLocalEulerAngles({0, 0, 30});
    image(canvas, "medal", {420, 120}, {220, 220}, Color(1, 1, 1),
          Sprite::medal(220, Color::hex(0xF2C94C), Color::hex(0x3C7DD9)));

    // A translucent panel over a button, and a turned label.
    Object* button = image(canvas, "button", {-250, -250}, {450, 180}, pal::accent,
                           Sprite::roundedRect({450, 180}, 0.18f, Color(1, 1, 1), 0.3f));
    label(button, "Text", {0, 0}, {450, 180}, "PLAY", 80, pal::onAccent)
        ->setFontStyle(FontStyle::Bold);
    // The glass spans x from -300 to 100 and the button from -475 to -25. Coming later, it lies
    // over the button's right part and label, leaving the left end clear.
    image(canvas, "glass", {-100, -250}, {400, 300}, Color(1, 1, 1, 0.35f),
          Sprite::roundedRect({400, 300}, 0.18f));
    Text* turned =
        label(canvas, "turned", {350, -300}, {500, 110}, "turned 60\xC2\xB0", 70, pal::panel);
    turned->object().setLocalEulerAngles({0, 0, 60});

    // A countdown ring and the letter slider.
    Object* ring =
        image(canvas, "ring", {-350, -650}, {260, 260}, pal::letterGreen, Sprite::circle(260));
    ring->getComponent<Image>()->setFillMethod(FillMethod::Radial);
    ring->getComponent<Image>()->setFillOrigin(FillOrigin::Top);
    // The ring fills clockwise from the top by 0.7 of 360 degrees, so 252 degrees are drawn.
    ring->getComponent<Image>()->setFillAmount(0.7f);
    label(canvas, "time", {-350, -650}, {260, 120}, "01:59", 56, pal::panel);
    image(canvas, "sliderBack", {200, -650}, {600, 60}, pal::hiddenCell,
          Sprite::roundedRect({600, 60}, 0.5f));
    // Same place and size as sliderBack and created after it: the first 360 of 600 units cover the
    // back, which stays visible as the empty remainder.
    Object* slider = image(canvas, "slider", {200, -650}, {600, 60}, pal::accent,
                           Sprite::roundedRect({600, 60}, 0.5f));
    slider->getComponent<Image>()->setFillMethod(FillMethod::Horizontal);
    slider->getComponent<Image>()->setFillAmount(0.6f);

    // Half-transparent group of keys.
    Object* keys = createObject("keys", canvas);
    keys->addComponent<CanvasGroup>()->setAlpha(0.5f);
    for (int i = 0; i < 3; ++i) {
        Object* k = image(keys, "key", {-300.0f + 300 * i, -1000}, {200, 200}, pal::panel,
                          Sprite::circle(200));
        label(k, "Text", {0, 0}, {200, 200}, std::string(1, "ABC"[i]), 100, pal::letterPurple)
            ->setFontStyle(FontStyle::Bold);
    }
    d.step();

    engine::render::OffscreenRenderer r(kW, kH);
    r.render(d.engine());
    const auto path = std::filesystem::path(LEXITORN_BINARY_DIR) / "ui-showcase.png";
    ASSERT_TRUE(r.savePng(path.string()));

    // Each channel may differ by up to tol steps of 255; alpha is ignored, as the checks concern
    // the visible colour.
    auto near = [](Color a, Color b, int tol) {
        auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
        return std::abs(ch(a.r) - ch(b.r)) <= tol && std::abs(ch(a.g) - ch(b.g)) <= tol &&
               std::abs(ch(a.b) - ch(b.b)) <= tol;
    };
    // The gradient runs from the top colour to the bottom colour.
    EXPECT_TRUE(near(r.pixel(2, 1), pal::backgroundTop, 2));
    EXPECT_TRUE(near(r.pixel(2, kH - 2), pal::backgroundBottom, 2));
    // The star's middle is amber; the glyph "E" puts green ink on its tile.
    const Vec2 star = pixelOf({-140, 120});
    EXPECT_TRUE(near(r.pixel(static_cast<int>(star.x), static_cast<int>(star.y)), pal::accent, 2));
    int green = 0;
    // Tile E has index 1, so its centre is at -375 + 250 = -125.
    const Vec2 tileE = pixelOf({-125, 450});
    // The exact letter shape depends on the font, so green pixels are counted in a 61 by 61 window
    // around the tile's centre instead of probing one point. The tolerance of 12 skips soft letter
    // edges mixed with the tile colour.
    for (int y = -30; y <= 30; ++y)
        for (int x = -30; x <= 30; ++x)
            if (near(r.pixel(static_cast<int>(tileE.x) + x, static_cast<int>(tileE.y) + y),
                     pal::letterGreen, 12))
                ++green;
    EXPECT_GT(green, 100);
    // The half-transparent keys show the background through them.
    const Vec2 key = pixelOf({0, -1000 + 80});
    // The point 80 units above the middle key's centre is still inside its circle of radius 100
    // but above the letter.
    const Color k = r.pixel(static_cast<int>(key.x), static_cast<int>(key.y));
    // The panel's red is 0.95 and the gradient's at most about 0.2, so a half blend gives roughly
    // 0.57. An opaque key would break the upper limit and a missing one the lower.
    EXPECT_LT(k.r, 0.85f);
    EXPECT_GT(k.r, 0.45f);
}

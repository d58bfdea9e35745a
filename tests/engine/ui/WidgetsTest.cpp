/*
 * Checks the image, sprite and rich text pieces that widgets draw with. The image test follows the
 * fill amount through its limits and the rectangle through a resize to the sprite. The sprite test
 * separates equal looks from full equality. The rich text test runs a table of markup through the
 * stripper and the parser, then looks at the style of nested runs and at a Text component. A
 * headless driver is made only where objects are created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

TEST(Image, FillAmountIsClampedAndNativeSizeFollowsTheSprite) {
    headless::Driver d;
    Object* o = createObject("img");
    auto* img = o->addComponent<Image>();
    img->setFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->setFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    // NaN compares false with both limits, so it needs its own expectation: it ends as 0.
    img->setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(img->fillAmount(), 0.0f);

    RectTransform& rt = rectTransformOf(*o);
    rt.setSizeDelta({10, 10});
    img->setNativeSize();  // no sprite: nothing
    EXPECT_EQ(rt.size(), (Vec2{10, 10}));
    img->setSprite(Sprite::glyph("A", {140, 160}, Color::hex(0x5B2A86)));
    // Anchors set apart first, to show that taking the native size brings the maximum anchor back
    // onto the minimum.
    rt.setAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
    img->setNativeSize();
    EXPECT_EQ(rt.anchorMax(), rt.anchorMin());
    EXPECT_EQ(rt.size(), (Vec2{140, 160}));
}

TEST(Sprite, EqualityIsAboutTheLook) {
    const Sprite a = Sprite::roundedRect({100, 50}, 0.18f, Color::hex(0xF4EEFA));
    Sprite b = a;
    // The name counts for == but not for sameLook, and sprites that look the same must hash the
    // same.
    b.named("tile");
    EXPECT_TRUE(a.sameLook(b));
    EXPECT_EQ(a.lookHash(), b.lookHash());
    EXPECT_FALSE(a == b);
    const Sprite c = Sprite::roundedRect({100, 50}, 0.2f, Color::hex(0xF4EEFA));
    EXPECT_FALSE(a.sameLook(c));
    EXPECT_FALSE(Sprite{}.valid());
}

TEST(RichText, RunsAndStrippedText) {
    TextRun base;
    base.color = Color(1, 1, 1);
    base.size = 40;
    struct Case {
        const char* in;
        const char* stripped;
        int runs;
    };
    // A run is a stretch of text in one style, so "a<b>b</b>c" gives three, and a tag pair with
    // nothing inside gives none.
    const Case cases[] = {
        {"plain", "plain", 1},
        {"a<b>b</b>c", "abc", 3},
        {"<color=#FF0000>red</color> and <color=green>green</color>", "red and green", 3},
        {"<size=60>big</size>", "big", 1},
        {"<color=\"#00ff0080\">q</color>", "q", 1},
        // Not ours, malformed or never opened: left as text.
        {"<u>x</u>", "<u>x</u>", 1},
        {"a</b>c", "a</b>c", 1},
        {"<color=#12>x</color>", "<color=#12>x</color>", 1},
        {"<size=0>x</size>", "<size=0>x</size>", 1},
        {"1 < 2 <b>3</b>", "1 < 2 3", 2},
        {"<b>open", "open", 1},
        {"<b>"
         "</b>",
         "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(stripRichText(c.in), c.stripped);
        EXPECT_EQ(static_cast<int>(parseRichText(c.in, base).size()), c.runs);
    }
    const auto runs = parseRichText("x<b><color=#FF000080>y<size=70>z</size></color></b>w", base);
    // Stops the test here on a wrong count, because the lines below index up to runs[3].
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].color, Color::rgba8(255, 0, 0, 128));
    // The inner size tag changes only the size; the colour of the enclosing tag carries on, with
    // alpha 0x80 = 128.
    EXPECT_EQ(runs[2].size, 70);
    EXPECT_EQ(runs[2].color, Color::rgba8(255, 0, 0, 128));
    EXPECT_EQ(runs[3].text, "w");
    // With every tag closed, the last run is back to the base style.
    EXPECT_EQ(runs[3].color, base.color);
    EXPECT_EQ(runs[3].size, 40);
    EXPECT_FALSE(runs[3].bold);

    headless::Driver d;
    auto* t = createObject("label")->addComponent<Text>();
    t->setText("<b>SCORE</b> 10");
    EXPECT_EQ(t->displayedText(), "SCORE 10");
    // Switching markup off shows the same stored string with its tags, without setting the text
    // again.
    t->setRichText(false);
    EXPECT_EQ(t->displayedText(), "<b>SCORE</b> 10");
}

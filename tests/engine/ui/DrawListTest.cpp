// The draw list carries every drawing decision: final colours (button tints, group alpha,
// plain sprite fills), and the focused field's caret placed after its text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Lays every character out as 10 x 20 units on one line.
struct FakeMeasure : TextMeasure {
    int calls = 0;
    TextExtent measure(const DrawItem& item) override {
        ++calls;
        const float w = 10.0f * static_cast<float>(item.text->text().size());
        return {w, 20, w, 0, 20, nullptr};
    }
};

// The default driver screen is the reference frame: one pixel is one canvas unit.
const Vec2 kScreen{1265, 2732};

Object* node(Object* parent, std::string name, Vec2 pos, Vec2 size) {
    Object* o = createObject(std::move(name), parent);
    RectTransform& rt = rectTransformOf(*o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return o;
}

Image* imageOn(Object* o, Color c) {
    auto* img = o->addComponent<Image>();
    img->setColor(c);
    return img;
}

const DrawItem* itemOf(const std::vector<DrawItem>& list, const Graphic* g) {
    for (const DrawItem& i : list)
        if (i.node.graphic == g) return &i;
    return nullptr;
}

void expectColor(const std::vector<DrawItem>& list, const Graphic* g, Color want) {
    const DrawItem* i = itemOf(list, g);
    ASSERT_NE(i, nullptr);
    EXPECT_NEAR(i->color.r, want.r, 1e-5f);
    EXPECT_NEAR(i->color.g, want.g, 1e-5f);
    EXPECT_NEAR(i->color.b, want.b, 1e-5f);
    EXPECT_NEAR(i->color.a, want.a, 1e-5f);
}

TEST(DrawList, ColoursCarryButtonTintsGroupAlphaAndPlainFills) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* group = node(canvas, "group", {0, 0}, {1000, 1000});
    group->addComponent<CanvasGroup>()->setAlpha(0.5f);
    Object* btnObj = node(group, "button", {0, 300}, {300, 150});
    Image* face = imageOn(btnObj, Color(0.5f, 1, 1, 1));
    auto* button = btnObj->addComponent<Button>();
    Text* caption = node(btnObj, "label", {0, 0}, {200, 100})->addComponent<Text>();
    caption->setText("Go");
    // A button may target a graphic that is not its own, on any object.
    Image* far = imageOn(node(canvas, "far", {0, -300}, {100, 100}), Color(1, 1, 1, 1));
    auto* remote = node(canvas, "remote", {300, -300}, {50, 50})->addComponent<Button>();
    remote->setTargetGraphic(far);
    Image* plain = imageOn(node(canvas, "plain", {-300, -300}, {100, 100}), Color(1, 1, 1, 0.5f));
    plain->setSprite(Sprite::plain({100, 100}, Color(0, 0.5f, 1, 1)));
    imageOn(node(canvas, "invisible", {300, 300}, {100, 100}), Color(1, 1, 1, 0));
    d.step();

    FakeMeasure m;
    std::vector<DrawItem> list;
    buildDrawList(d.engine(), kScreen, m, list);
    expectColor(list, face, Color(0.5f, 1, 1, 0.5f));
    expectColor(list, caption, caption->color().withAlpha(0.5f));  // not the button's target
    expectColor(list, far, Color(1, 1, 1, 1));
    expectColor(list, plain, Color(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(list.size(), 4u);  // the fully transparent image is left out

    // Pressed and disabled tints, on the button's own graphic and on a remote target.
    const Vec2 at = screenPointOf(*btnObj);
    d.pointerDown(at.x, at.y);
    d.step();
    remote->setInteractable(false);
    buildDrawList(d.engine(), kScreen, m, list);
    const Color p = button->pressedColor, off = remote->disabledColor;
    expectColor(list, face, Color(0.5f * p.r, p.g, p.b, 0.5f * p.a));
    expectColor(list, far, off);
    // A disabled button component tints nothing.
    remote->setEnabled(false);
    buildDrawList(d.engine(), kScreen, m, list);
    expectColor(list, far, Color(1, 1, 1, 1));
    d.pointerUp(at.x, at.y);
    d.step();
}

TEST(DrawList, TheFocusedFieldShowsABlinkingCaretAfterItsText) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* fieldObj = node(canvas, "field", {0, 300}, {600, 150});
    imageOn(fieldObj, Color(1, 1, 1, 1));
    auto* field = fieldObj->addComponent<InputField>();
    Text* text = node(fieldObj, "Text", {0, 0}, {600, 150})->addComponent<Text>();
    text->setAlignment(TextAnchor::MiddleLeft);
    text->setFontSize(50);
    field->setTextComponent(text);
    Text* other = node(canvas, "other", {0, -300}, {600, 150})->addComponent<Text>();
    other->setText("not a field");
    d.step();
    FakeMeasure m;
    std::vector<DrawItem> list;
    auto caretOf = [&](const Graphic* g) {
        buildDrawList(d.engine(), kScreen, m, list);
        const DrawItem* i = itemOf(list, g);
        return i ? i->caret : std::optional<Rect>{};
    };

    EXPECT_FALSE(caretOf(text));  // not focused
    field->activateInputField();
    d.advance(1.0 - std::fmod(d.engine().time(), 1.0) + 0.1);  // early in the shown half
    // Empty: at the left edge, one line (1.15 em) tall, centred.
    std::optional<Rect> c = caretOf(text);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->x, -300);
    EXPECT_FLOAT_EQ(c->height, 50 * 1.15f);
    EXPECT_FLOAT_EQ(c->y, -c->height / 2);
    EXPECT_GE(c->width, 2.0f);

    field->setText("abcd");
    c = caretOf(text);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->x, -300 + 40);  // after the four characters
    EXPECT_FLOAT_EQ(c->y, -10);        // the 20-unit line centred in the field
    EXPECT_FLOAT_EQ(c->height, 20);
    const DrawItem* i = itemOf(list, text);
    EXPECT_FLOAT_EQ(i->rect.x, -300);
    EXPECT_FLOAT_EQ(i->rect.width, 40);
    EXPECT_FALSE(caretOf(other));

    d.advance(0.5);  // the hidden half of the blink
    EXPECT_FALSE(caretOf(text));
    d.advance(0.5);
    EXPECT_TRUE(caretOf(text));
    field->deactivateInputField();
    EXPECT_FALSE(caretOf(text));
}

}  // namespace

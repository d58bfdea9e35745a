#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Log = std::vector<std::string>;

// Writes "name:event" for each pointer event; enters are marked "held" when the primary
// button or a touch is down at that moment.
struct Recorder : Component {
    Log* log = nullptr;
    std::string name;
    bool throwOnDown = false, destroyOnDown = false;
    void onPointerDown(const PointerEvent&) override {
        log->push_back(name + ":down");
        if (destroyOnDown) engine().destroy(&object());
        if (throwOnDown) throw std::runtime_error("boom");
    }
    void onPointerEnter(const PointerEvent&) override {
        const bool held = engine().input().mouseButton(0) || engine().input().touchCount() > 0;
        log->push_back(name + (held ? ":enter held" : ":enter"));
    }
    void onPointerExit(const PointerEvent&) override { log->push_back(name + ":exit"); }
    void onPointerUp(const PointerEvent&) override { log->push_back(name + ":up"); }
};

// The default driver screen is the reference frame, so one pixel is one canvas unit; the
// canvas origin is the screen centre and canvas y points up.
Vec2 screenOf(Vec2 canvas) {
    return {632.5f + canvas.x, 1366.0f - canvas.y};
}

Object* box(Object* parent, std::string name, Vec2 pos, Vec2 size) {
    Object* o = createObject(std::move(name), parent);
    o->addComponent<Image>();
    RectTransform& rt = rectTransformOf(*o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return o;
}

Recorder* record(Object* o, Log& log) {
    auto* r = o->addComponent<Recorder>();
    r->log = &log;
    r->name = o->name();
    return r;
}

Object* owner(Graphic* g) {
    return g ? &g->object() : nullptr;
}

void tapAt(headless::Driver& d, Vec2 canvas) {
    const Vec2 s = screenOf(canvas);
    d.tap(s.x, s.y);
}

}  // namespace

TEST(EventSystem, HitsTheTopmostActiveTargetInDrawOrder) {
    headless::Driver d;
    Log log;
    Object* canvas = createCanvas();
    Object* a = box(canvas, "a", {0, 0}, {300, 300});
    Object* aChild = box(a, "aChild", {100, 100}, {100, 100});  // 50..150 in both axes
    Object* b = box(canvas, "b", {0, 0}, {200, 200});           // later sibling of a
    record(a, log);
    record(b, log);
    d.step();
    auto& es = d.engine().service<EventSystem>();
    auto at = [&](Vec2 p) { return owner(es.raycast(screenOf(p))); };

    EXPECT_EQ(at({0, 0}), b);
    EXPECT_EQ(at({75, 75}), b);         // b is drawn after all of a's subtree
    EXPECT_EQ(at({125, 125}), aChild);  // a child is drawn over its parent
    EXPECT_EQ(at({-140, 0}), a);
    EXPECT_EQ(at({400, 0}), nullptr);
    const auto all = es.raycastAll(screenOf({75, 75}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(owner(all[0]), b);
    EXPECT_EQ(owner(all[1]), aChild);
    EXPECT_EQ(owner(all[2]), a);

    tapAt(d, {0, 0});
    EXPECT_EQ(log, (Log{"b:enter held", "b:down", "b:up"}));

    // Inactive objects never receive events; a graphic that is not a raycast target, or is
    // under a group that lets pointers through, is passed over.
    b->setActive(false);
    EXPECT_EQ(at({0, 0}), a);
    EXPECT_EQ(at({75, 75}), aChild);
    b->setActive(true);
    b->getComponent<Image>()->setRaycastTarget(false);
    EXPECT_EQ(at({0, 0}), a);
    b->getComponent<Image>()->setRaycastTarget(true);
    b->addComponent<CanvasGroup>()->setBlocksRaycasts(false);
    EXPECT_EQ(at({0, 0}), a);
    a->setActive(false);
    EXPECT_EQ(at({125, 125}), nullptr);
    EXPECT_EQ(at({0, 0}), nullptr);

    // The mouse is still where it tapped: it has now left b (a left while inactive, so it
    // hears nothing); a new tap there reaches no one.
    d.step();
    EXPECT_EQ(log, (Log{"b:enter held", "b:down", "b:up", "b:exit"}));
    log.clear();
    tapAt(d, {0, 0});
    EXPECT_TRUE(log.empty());
}

TEST(EventSystem, RootCanvasesStackBySortingOrder) {
    headless::Driver d;
    Object* first = createCanvas("first");
    Object* second = createCanvas("second");
    Object* low = box(first, "low", {0, 0}, {100, 100});
    Object* high = box(second, "high", {0, 0}, {100, 100});
    d.step();
    auto& es = d.engine().service<EventSystem>();
    EXPECT_EQ(owner(es.raycast(screenOf({0, 0}))), high);  // equal orders: scene order
    second->getComponent<Canvas>()->setSortingOrder(-1);
    EXPECT_EQ(owner(es.raycast(screenOf({0, 0}))), low);
}

TEST(EventSystem, SlidingWhileHeldExitsOneCellAndEntersTheNext) {
    for (int pointerId : {-1, 0}) {  // the mouse and a touch
        SCOPED_TRACE(pointerId);
        headless::Driver d;
        Log log;
        Object* canvas = createCanvas();
        Object* board = createObject("board", canvas);
        rectTransformOf(*board).setSizeDelta({900, 300});
        record(board, log);
        Object* cells[3];
        for (int i = 0; i < 3; ++i) {
            cells[i] = box(board, "c" + std::to_string(i), {-300.0f + 300 * i, 0}, {280, 280});
            record(cells[i], log);
        }
        auto at = [](int i) { return screenOf({-300.0f + 300 * i, 0}); };

        d.pointerDown(at(0).x, at(0).y, pointerId);
        d.step();
        d.pointerMove(at(1).x, at(1).y, pointerId);
        d.step();
        // Two moves in one frame are both seen, in order.
        d.pointerMove(at(2).x, at(2).y, pointerId);
        d.pointerMove(at(1).x, at(1).y, pointerId);
        d.step();
        d.pointerUp(at(1).x, at(1).y, pointerId);
        d.step();

        Log want{"c0:enter held", "board:enter held", "c0:down", "c0:exit",       "c1:enter held",
                 "c1:exit",       "c2:enter held",    "c2:exit", "c1:enter held", "c0:up"};
        if (pointerId >= 0) {  // a lifted touch leaves everything
            want.push_back("c1:exit");
            want.push_back("board:exit");
        }
        EXPECT_EQ(log, want);
        auto& es = d.engine().service<EventSystem>();
        EXPECT_EQ(es.pressedObject(pointerId), nullptr);
        EXPECT_EQ(es.hoveredObject(pointerId), pointerId < 0 ? cells[1] : nullptr);
    }
}

TEST(EventSystem, HoverWithoutButtonAndObjectsMovingUnderAStillPointer) {
    headless::Driver d;
    Log log;
    Object* canvas = createCanvas();
    Object* cell = box(canvas, "cell", {0, 0}, {200, 200});
    record(cell, log);
    const Vec2 p = screenOf({0, 0});
    d.pointerMove(p.x, p.y);  // the mouse hovers, no button
    d.step();
    EXPECT_EQ(log, (Log{"cell:enter"}));
    // A touch that moves without being down does nothing.
    d.pointerMove(p.x, p.y, 3);
    d.step();
    EXPECT_EQ(log.size(), 1u);

    // The cell slides away from under the mouse, then another one is made there.
    cell->setLocalPosition({500, 0, 0});
    d.step();
    EXPECT_EQ(log, (Log{"cell:enter", "cell:exit"}));
    Object* other = box(canvas, "other", {0, 0}, {200, 200});
    record(other, log);
    d.step();
    EXPECT_EQ(log.back(), "other:enter");
}

TEST(EventSystem, PressesBubbleToTheFirstHandlerAndUpGoesToThePressedObject) {
    headless::Driver d;
    Log log;
    Object* canvas = createCanvas();
    Object* parent = box(canvas, "parent", {0, 0}, {400, 400});
    record(parent, log);
    box(parent, "glyph", {0, 0}, {100, 100});  // only an image: presses pass up
    const Vec2 in = screenOf({0, 0}), out = screenOf({0, 800});

    d.pointerDown(in.x, in.y);
    d.step();
    d.pointerMove(out.x, out.y);
    d.step();
    d.pointerUp(out.x, out.y);
    d.step();
    EXPECT_EQ(log, (Log{"parent:enter held", "parent:down", "parent:exit", "parent:up"}));

    // An object destroyed by its own down handler gets nothing more, and nothing breaks.
    log.clear();
    Object* doomed = box(canvas, "doomed", {0, -600}, {100, 100});
    record(doomed, log)->destroyOnDown = true;
    tapAt(d, {0, -600});
    EXPECT_EQ(log, (Log{"doomed:enter held", "doomed:down"}));
    EXPECT_EQ(d.engine().find("doomed"), nullptr);
}

TEST(EventSystem, HandlerErrorsStayInsideTheBoundary) {
    headless::Driver d;
    LogCapture capture;
    Log log;
    Object* canvas = createCanvas();
    Object* cell = box(canvas, "cell", {0, 0}, {200, 200});
    record(cell, log)->throwOnDown = true;
    auto* second = record(cell, log);
    second->name = "second";
    tapAt(d, {0, 0});
    EXPECT_EQ(capture.errorCount(), 1);
    EXPECT_EQ(log, (Log{"cell:enter held", "second:enter held", "cell:down", "second:down",
                        "cell:up", "second:up"}));
}

TEST(Button, ClicksOnlyWhenInteractableAndPressedAndReleasedOnIt) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* group = createObject("group", canvas);
    Object* btnObj = box(group, "button", {0, 0}, {300, 150});
    box(btnObj, "label", {0, 0}, {200, 100});  // a press on the label is a press on the button
    auto* button = btnObj->addComponent<Button>();
    int clicks = 0;
    button->onClick().addListener([&] { ++clicks; });
    const Vec2 on = screenOf({0, 0}), off = screenOf({0, 600});

    // Tapping where the button is on screen, through its canvas's mapping.
    const Vec2 where = screenPointOf(*btnObj);
    EXPECT_EQ(where, on);
    d.tap(where.x, where.y);
    EXPECT_EQ(clicks, 1);

    button->setInteractable(false);
    tapAt(d, {0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->click());
    EXPECT_EQ(button->currentTint(), button->disabledColor);
    button->setInteractable(true);

    auto* cg = group->addComponent<CanvasGroup>();
    cg->setInteractable(false);
    tapAt(d, {0, 0});
    EXPECT_EQ(clicks, 1);
    cg->setInteractable(true);
    tapAt(d, {0, 0});
    EXPECT_EQ(clicks, 2);

    // Down on it and up elsewhere, or down elsewhere and up on it: no click.
    d.pointerDown(on.x, on.y);
    d.step();
    EXPECT_TRUE(button->isPressed());
    d.pointerUp(off.x, off.y);
    d.step();
    d.pointerDown(off.x, off.y);
    d.step();
    d.pointerUp(on.x, on.y);
    d.step();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->isPressed());

    // A down and up in the same frame is a click too.
    d.pointerDown(on.x, on.y);
    d.pointerUp(on.x, on.y);
    d.step();
    EXPECT_EQ(clicks, 3);

    // Listeners: removing one, a listener that fails, removing all.
    const int id = button->onClick().addListener([&] { clicks += 100; });
    button->onClick().removeListener(id);
    button->onClick().addListener([] { throw std::runtime_error("bad listener"); });
    button->onClick().addListener([&] { clicks += 10; });
    {
        LogCapture capture;
        EXPECT_TRUE(button->click());
        EXPECT_EQ(capture.errorCount(), 1);
    }
    EXPECT_EQ(clicks, 14);
    button->onClick().removeAllListeners();
    EXPECT_EQ(button->onClick().listenerCount(), 0u);
    tapAt(d, {0, 0});
    EXPECT_EQ(clicks, 14);
}

struct Clicks : Component {
    int count = 0;
    void pressed() { ++count; }
};
struct Elsewhere : Component {
    void pressed() {}
};

TEST(Button, BindClickCallsTheTargetsMethodWhileTheTargetLives) {
    headless::Driver d;
    Object* canvas = createCanvas();
    auto* button = box(canvas, "button", {0, 0}, {300, 150})->addComponent<Button>();
    Object* holder = createObject("holder", canvas);
    auto* target = holder->addComponent<Clicks>();
    EXPECT_NE(bindClick(*button, *target, &Clicks::pressed), 0);
    tapAt(d, {0, 0});
    EXPECT_TRUE(button->click());
    EXPECT_EQ(target->count, 2);
    {
        LogCapture capture;
        EXPECT_EQ(bindClick(*button, *target, &Elsewhere::pressed), 0);
        EXPECT_EQ(capture.errorCount(), 1);
    }
    EXPECT_EQ(button->onClick().listenerCount(), 1u);
    d.engine().destroy(holder);
    d.step();
    EXPECT_TRUE(button->click());  // the listener skips the destroyed target
}

TEST(InputField, TakesTypedTextWhileFocusedUpToTheLimit) {
    headless::Driver d;
    Object* canvas = createCanvas();
    Object* fieldObj = box(canvas, "field", {0, 300}, {600, 150});
    auto* field = fieldObj->addComponent<InputField>();
    Object* textObj = createObject("Text", fieldObj);
    auto* text = textObj->addComponent<Text>();
    auto* placeholder = createObject("Placeholder", fieldObj)->addComponent<Text>();
    field->setTextComponent(text);
    field->setPlaceholder(placeholder);
    field->setCharacterLimit(5);
    std::vector<std::string> ended;
    field->addEndEditListener([&](const std::string& s) { ended.push_back(s); });
    box(canvas, "elsewhere", {0, -600}, {200, 200});

    d.typeText("ignored");
    d.step();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    tapAt(d, {0, 300});
    EXPECT_TRUE(field->isFocused());
    d.typeText("ab");
    d.step();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(text->text(), "ab");
    EXPECT_FALSE(placeholder->enabled());
    d.typeText(
        "c\n\td\xC3\xA9"
        "fg");  // control characters are dropped; é is one character
    d.step();
    EXPECT_EQ(field->text(), "abcd\xC3\xA9");
    d.keyDown(Key::Backspace);
    d.step();
    d.keyUp(Key::Backspace);
    EXPECT_EQ(field->text(), "abcd");
    // Typing then deleting in one frame keeps the order.
    d.typeText("x");
    d.keyDown(Key::Backspace);
    d.keyDown(Key::Backspace);
    d.step();
    EXPECT_EQ(field->text(), "abc");

    tapAt(d, {0, -600});  // a press elsewhere takes the focus
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    d.typeText("zz");
    d.step();
    EXPECT_EQ(field->text(), "abc");

    tapAt(d, {0, 300});
    d.keyDown(Key::Enter);
    d.step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);

    field->setText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    for (int i = 0; i < 7; ++i) {
        tapAt(d, {0, 300});
        d.keyDown(Key::Backspace);
        d.step();
    }
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());

    field->setInteractable(false);
    tapAt(d, {0, 300});
    EXPECT_FALSE(field->isFocused());
}

// The layout-rectangle library: what it adds to the RectTransform primitives (argument
// checks, the centre, placement relative to a reference and its error and log lines).
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/Driver.h"
#include "engine/ui/LayoutRectExtensions.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;
using L = engine::ui::Extensions1::LayoutRectExtensions;

namespace {

// A 1000 x 800 parent centred on the origin, with a 100 x 50 child.
struct Layout {
    // Members are initialised in declaration order, so the driver exists before the initialisers
    // below call createObject.
    headless::Driver driver;
    Object* parent = createObject("parent");
    Object* child = createObject("child", parent);
    RectTransform& prt = rectTransformOf(*parent);
    RectTransform& rt = rectTransformOf(*child);
    Layout() {
        prt.setSizeDelta({1000, 800});
        rt.setSizeDelta({100, 50});
    }
};

// A null pointer is rejected with an exception, while a valid rectangle that has no parent is
// accepted and left as it was: the default anchors of 0.5 and the 30 x 40 size both survive the
// call.
TEST(LayoutRectExtensions, AnchorToCornersRefusesNullAndLeavesAnOrphanAlone) {
    Layout t;
    EXPECT_THROW(L::AnchorToCorners(nullptr), std::invalid_argument);
    Object* lone = createObject("lone");
    RectTransform& lrt = rectTransformOf(*lone);
    lrt.setSizeDelta({30, 40});
    L::AnchorToCorners(&lrt);
    EXPECT_EQ(lrt.anchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(lrt.sizeDelta(), Vec2(30, 40));
}

TEST(LayoutRectExtensions, SizeAboutThePivotAndCentreWhateverThePivot) {
    struct Case {
        Vec2 pivot;
        float left, right;  // x of the rectangle's edges in the parent after growing to 200
    };
    // Growing from 100 to 200 keeps the pivot in place. With pivot x 0.5 the edges go to -100 and
    // 100; with pivot x 0 the left edge stays at 0 and all the growth goes right, to 200.
    for (const Case c : {Case{{0.5f, 0.5f}, -100, 100}, Case{{0, 0}, 0, 200}}) {
        Layout t;
        L::SetPivotAndAnchors(t.rt, {0.5f, 0.5f});
        t.rt.setPivot(c.pivot);
        t.child->setLocalPosition({0, 0, 0});
        L::SetSize(t.rt, {200, 50});
        const Rect r = t.rt.rect();
        EXPECT_FLOAT_EQ(t.child->localPosition().x + r.x, c.left);
        EXPECT_FLOAT_EQ(t.child->localPosition().x + r.x + r.width, c.right);
        EXPECT_EQ(L::GetSize(t.rt), Vec2(200, 50));
        // The centre is the world position plus half the size, pivot or not.
        const Vec3 centre = L::GetCenter(t.rt);
        // Half of the new 200 x 50 size is (100, 25), and both pivots expect that same offset.
        EXPECT_FLOAT_EQ(centre.x, t.child->position().x + 100);
        EXPECT_FLOAT_EQ(centre.y, t.child->position().y + 25);
    }
}

TEST(LayoutRectExtensions, PositionRelativeToTheParentOrAReference) {
    Layout t;
    // The capture has to exist before the call, since the log line is checked afterwards.
    LogCapture log;
    // The fractions are of the parent's full size, counted from its centre: 0.25 * 1000 = 250 and
    // -0.5 * 800 = -400.
    L::SetPositionRelative(t.rt, {0.25f, -0.5f});
    EXPECT_FLOAT_EQ(t.child->position().x, 250);
    EXPECT_FLOAT_EQ(t.child->position().y, -400);
    EXPECT_TRUE(
        log.contains("Object:child, PosPercentage:(0.25, -0.50), ParentMin: (0.00, 0.00), "
                     "Offset: (250.00, -400.00), TargetPosition: (250.00, -400.00, 0.00)"));

    Object* other = createObject("reference");
    RectTransform& ref = rectTransformOf(*other);
    ref.setSizeDelta({200, 100});
    ref.setPivot({0, 0});  // rectangle (0, 0)-(200, 100): centre (100, 50)
    // The given reference takes the place of the parent: 100 + 0.5 * 200 = 200 across, and 50 + 0
    // * 100 = 50 up.
    L::SetPositionRelative(t.rt, {0.5f, 0}, &ref);
    EXPECT_FLOAT_EQ(t.child->position().x, 200);
    EXPECT_FLOAT_EQ(t.child->position().y, 50);
}

TEST(LayoutRectExtensions, NoReferenceAndNoParentIsAnErrorLineAndNoMove) {
    headless::Driver driver;
    Object* lone = createObject("lone");
    RectTransform& rt = rectTransformOf(*lone);
    // A place away from the origin, so that a wrong move to (0, 0) would show.
    lone->setLocalPosition({7, 8, 0});
    LogCapture log;
    L::SetPositionRelative(rt, {0.5f, 0.5f});
    EXPECT_EQ(lone->localPosition().x, 7);
    EXPECT_EQ(L::GetAnchorPositionAtPivot(rt), Vec2(0, 0));
    int errors = 0;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error && line.text == L::kNoReferenceError) ++errors;
    // One line from each of the two calls above; the anchor query also falls back to (0, 0).
    EXPECT_EQ(errors, 2);
}

TEST(LayoutRectExtensions, AnchorPositionAtPivotAndFitToParent) {
    Layout t;
    t.rt.setAnchors({0.2f, 0.4f}, {0.6f, 0.8f});
    t.rt.setPivot({0.5f, 0.25f});
    // The pivot interpolates between the anchors: 0.2 + 0.5 * (0.6 - 0.2) = 0.4, and for y 0.4 +
    // 0.25 * (0.8 - 0.4) = 0.5.
    EXPECT_NEAR(L::GetAnchorPositionAtPivot(t.rt).x, 0.4f, 1e-6);
    EXPECT_NEAR(L::GetAnchorPositionAtPivot(t.rt).y, 0.5f, 1e-6);
    // A scale other than 1, so that the reset done by FitToParent can be seen.
    t.child->setLocalScale({2, 2, 2});
    L::FitToParent(t.rt);
    EXPECT_EQ(L::GetSize(t.rt), Vec2(1000, 800));
    EXPECT_EQ(t.child->localScale().x, 1);
}

}  // namespace

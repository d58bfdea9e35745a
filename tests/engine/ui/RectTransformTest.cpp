#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

using namespace engine;
using namespace engine::ui;

namespace {

void expectVec(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what << " x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << what << " y";
}

// A 1000 x 800 parent (pivot in the middle, so its rectangle is (-500, -400)-(500, 400))
// with one child.
struct Tree {
    headless::Driver driver;
    Object* parent;
    Object* child;
    RectTransform* prt;
    RectTransform* rt;
    Tree() {
        parent = createObject("parent");
        prt = &rectTransformOf(*parent);
        prt->setSizeDelta({1000, 800});
        child = createObject("child", parent);
        rt = &rectTransformOf(*child);
    }
};

}  // namespace

TEST(RectTransform, SetSizeResizesAboutThePivot) {
    struct Case {
        Vec2 pivot, anchorMin, anchorMax, offsetMin, offsetMax, newSize;
        Vec2 wantOffsetMin, wantOffsetMax;
    };
    const Case cases[] = {
        // Centre pivot: grows equally on both sides.
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-50, -50},
         {50, 50},
         {200, 150},
         {-100, -75},
         {100, 75}},
        // Lower-left pivot: grows only to the right and up.
        {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {200, 150}, {0, 0}, {200, 150}},
        // Upper-right pivot: grows to the left and down.
        {{1, 1},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-100, -100},
         {0, 0},
         {200, 150},
         {-200, -150},
         {0, 0}},
        // Stretched anchors: the size includes the parent's span (960 x 740 before).
        {{0.5f, 0.5f}, {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {1000, 800}, {-10, -10}, {-10, -10}},
        // Shrinking with an off-centre pivot.
        {{0.25f, 0.75f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-25, -75},
         {75, 25},
         {20, 60},
         {-5, -45},
         {15, 15}},
    };
    for (const Case& c : cases) {
        Tree t;
        t.rt->setPivot(c.pivot);
        t.rt->setAnchors(c.anchorMin, c.anchorMax);
        t.rt->setOffsetMin(c.offsetMin);
        t.rt->setOffsetMax(c.offsetMax);
        const Vec3 before = t.child->localPosition();
        t.rt->setSize(c.newSize);
        expectVec(t.rt->size(), c.newSize, "size");
        expectVec(t.rt->offsetMin(), c.wantOffsetMin, "offsetMin");
        expectVec(t.rt->offsetMax(), c.wantOffsetMax, "offsetMax");
        // The pivot (the object's place) does not move.
        expectVec(t.child->localPosition().xy(), before.xy(), "local position");
    }
}

TEST(RectTransform, WidthAndHeightKeepTheOtherSide) {
    Tree t;
    t.rt->setSizeDelta({150, 150});
    t.rt->setWidth(300);
    expectVec(t.rt->size(), {300, 150}, "after setWidth");
    t.rt->setHeight(40);
    expectVec(t.rt->size(), {300, 40}, "after setHeight");
}

TEST(RectTransform, CornerSettersPlaceTheCornerAndKeepZ) {
    // Size 200 x 100, pivot (0.25, 0.75): the pivot is 50 right of the left edge and 75 above
    // the bottom edge.
    struct Case {
        void (RectTransform::*set)(Vec2);
        Vec2 wantLocal;
        Vec2 corner;  // which corner of the rectangle should land on the point, as a fraction
    };
    const Case cases[] = {
        {&RectTransform::setBottomLeftPosition, {60, 95}, {0, 0}},
        {&RectTransform::setTopLeftPosition, {60, -5}, {0, 1}},
        {&RectTransform::setBottomRightPosition, {-140, 95}, {1, 0}},
        {&RectTransform::setTopRightPosition, {-140, -5}, {1, 1}},
    };
    for (const Case& c : cases) {
        Tree t;
        t.rt->setPivot({0.25f, 0.75f});
        t.rt->setSizeDelta({200, 100});
        t.child->setLocalPosition({1, 2, 7});
        (t.rt->*c.set)({10, 20});
        expectVec(t.child->localPosition().xy(), c.wantLocal, "local position");
        EXPECT_EQ(t.child->localPosition().z, 7);
        const Rect r = t.rt->rect();
        const Vec2 corner = t.child->localPosition().xy() +
                            Vec2{r.xMin() + c.corner.x * r.width, r.yMin() + c.corner.y * r.height};
        expectVec(corner, {10, 20}, "corner");
        // The anchored position took the move in.
        expectVec(t.rt->anchoredPosition(), c.wantLocal, "anchored position");
    }
}

TEST(RectTransform, AnchorToCornersMovesAnchorsOntoTheCornersAndKeepsThePlace) {
    Tree t;
    t.rt->setSizeDelta({200, 100});
    t.rt->setAnchoredPosition({150, 80});  // offsets (50, 30) and (250, 130)
    const auto corners = t.rt->worldCorners();
    const Vec3 local = t.child->localPosition();

    t.rt->anchorToCorners();
    expectVec(t.rt->anchorMin(), {0.55f, 0.5375f}, "anchorMin");
    expectVec(t.rt->anchorMax(), {0.75f, 0.6625f}, "anchorMax");
    expectVec(t.rt->offsetMin(), {0, 0}, "offsetMin");
    expectVec(t.rt->offsetMax(), {0, 0}, "offsetMax");
    expectVec(t.child->localPosition().xy(), local.xy(), "local position");
    const auto after = t.rt->worldCorners();
    for (int i = 0; i < 4; ++i) expectVec(after[i], corners[i], "corner");

    // Now stretched with the parent: doubling the parent's width doubles the widget's.
    t.prt->setSize({2000, 800});
    EXPECT_NEAR(t.rt->size().x, 400, 1e-3);
}

TEST(RectTransform, AnchorToCornersWithoutParentOrExtentChangesNothing) {
    {
        headless::Driver d;
        Object* lone = createObject("lone");
        RectTransform& rt = rectTransformOf(*lone);
        rt.setSizeDelta({200, 100});
        rt.setAnchoredPosition({30, 40});
        rt.anchorToCorners();
        expectVec(rt.anchorMin(), {0.5f, 0.5f}, "anchorMin");
        expectVec(rt.anchorMax(), {0.5f, 0.5f}, "anchorMax");
        expectVec(rt.offsetMin(), {-70, -10}, "offsetMin");
        expectVec(rt.offsetMax(), {130, 90}, "offsetMax");
    }

    // A parent with no width: x keeps its anchors and offsets (no division by zero), y moves.
    Tree t;
    t.prt->setSizeDelta({0, 800});
    t.rt->setSizeDelta({200, 100});
    t.rt->anchorToCorners();
    EXPECT_TRUE(std::isfinite(t.rt->anchorMin().x) && std::isfinite(t.rt->anchorMax().x));
    expectVec(t.rt->anchorMin(), {0.5f, 0.5f - 50.0f / 800}, "anchorMin");
    expectVec(t.rt->offsetMin(), {-100, 0}, "offsetMin");
    expectVec(t.rt->offsetMax(), {100, 0}, "offsetMax");
}

TEST(RectTransform, OtherLayoutOperations) {
    Tree t;
    t.rt->setAnchors({0.2f, 0.4f}, {0.6f, 0.8f});
    t.rt->setPivot({0.5f, 0.25f});
    expectVec(t.rt->anchorPositionAtPivot(), {0.4f, 0.5f}, "anchor position at pivot");

    t.rt->setPivotAndAnchors({0.1f, 0.9f});
    expectVec(t.rt->pivot(), {0.1f, 0.9f}, "pivot");
    expectVec(t.rt->anchorMin(), {0.1f, 0.9f}, "anchorMin");
    expectVec(t.rt->anchorMax(), {0.1f, 0.9f}, "anchorMax");

    t.rt->setSizeDelta({40, 50});
    t.rt->setAnchoredPosition({5, 6});
    t.rt->stretchToAnchoredPosition();
    expectVec(t.rt->sizeDelta(), {0, 0}, "size delta");
    expectVec(t.rt->anchoredPosition(), {0, 0}, "anchored position");

    t.child->setLocalScale({2, 3, 1});
    t.rt->fitToParent();
    expectVec(t.rt->anchorMin(), {0, 0}, "anchorMin");
    expectVec(t.rt->anchorMax(), {1, 1}, "anchorMax");
    expectVec(t.rt->offsetMin(), {0, 0}, "offsetMin");
    expectVec(t.rt->offsetMax(), {0, 0}, "offsetMax");
    EXPECT_EQ(t.child->localScale(), (Vec3{1, 1, 1}));
    const Rect r = t.rt->rect();
    EXPECT_NEAR(r.width, 1000, 1e-3);
    EXPECT_NEAR(r.height, 800, 1e-3);
    // Covers the parent exactly: its corners are the parent's.
    const auto c = t.rt->worldCorners();
    expectVec(c[0], {-500, -400}, "lower left");
    expectVec(c[2], {500, 400}, "upper right");
}

TEST(RectTransform, FollowsTheParentAndOutsideMoves) {
    Tree t;
    // Pinned 10 units inside the parent's upper right corner.
    t.rt->setPivotAndAnchors({1, 1});
    t.rt->setAnchoredPosition({-10, -10});
    expectVec(t.child->localPosition().xy(), {490, 390}, "before");

    t.prt->setSize({1200, 1000});
    expectVec(t.child->localPosition().xy(), {590, 490}, "after the parent grew");

    // A script or tween moves the object directly: the anchored position follows, and the
    // next parent change keeps that.
    t.child->setLocalPosition({500, 400, 0});
    expectVec(t.rt->anchoredPosition(), {-100, -100}, "anchored after a move");
    t.prt->setSize({1000, 800});
    expectVec(t.child->localPosition().xy(), {400, 300}, "after the parent shrank");

    // A grandchild under a plain holder object sees the grandparent's rectangle.
    Object* holder = createObject("holder", t.parent);
    Object* deep = createObject("deep", holder);
    RectTransform& drt = rectTransformOf(*deep);
    drt.fitToParent();
    EXPECT_NEAR(drt.size().x, 1000, 1e-3);
    EXPECT_EQ(drt.parentRectTransform(), t.prt);
}

TEST(RectTransform, ReparentingKeepsAnchoredOrWorldPlacement) {
    Tree t;
    Object* other = createObject("other");
    RectTransform& ort = rectTransformOf(*other);
    ort.setSizeDelta({400, 400});
    // Anchored to the lower left corner of its parent, 20 in.
    t.rt->setPivotAndAnchors({0, 0});
    t.rt->setAnchoredPosition({20, 20});
    expectVec(t.child->localPosition().xy(), {-480, -380}, "under parent");

    // Local values kept (like instantiating a template under a parent): the anchored
    // position is kept and the object lands in the new parent's corner.
    t.child->setParent(other, false);
    expectVec(t.rt->anchoredPosition(), {20, 20}, "anchored kept");
    expectVec(t.child->localPosition().xy(), {-180, -180}, "in the new corner");

    // World position kept: the local position is the truth.
    other->setLocalPosition({1000, 0, 0});
    const Vec3 world = t.child->position();
    t.child->setParent(t.parent, true);
    EXPECT_NEAR(t.child->position().x, world.x, 1e-3);
    EXPECT_NEAR(t.child->position().y, world.y, 1e-3);

    // A move made right after the reparenting is the object's own, even one back to the local
    // values it had before: it stays where it was put once the layout runs.
    t.rt->sync();  // settled under its parent
    const Vec3 kept = t.child->localPosition();
    t.child->setParent(other, false);
    t.child->setLocalPosition(kept);
    t.rt->sync();
    expectVec(t.child->localPosition().xy(), kept.xy(), "put back after the move");
    // And one that kept its world place, even where that is the same local position.
    Object* twin = createObject("twin");
    rectTransformOf(*twin).setSizeDelta({1000, 800});
    twin->setLocalPosition(other->localPosition());
    const Vec3 before = t.child->localPosition();
    t.child->setParent(twin, true);
    t.rt->sync();
    expectVec(t.child->localPosition().xy(), before.xy(), "same place under a twin");
}

TEST(CanvasScaler, MapsScreenPixelsToCanvasUnits) {
    // A screen wider than the reference: letterboxed left and right.
    const CanvasMapping m = CanvasMapping::compute({1080, 1920});
    EXPECT_NEAR(m.scale, 1920.0f / 2732, 1e-5);
    EXPECT_NEAR(m.viewport.x, (1080 - 1265 * m.scale) / 2, 1e-3);
    EXPECT_NEAR(m.viewport.y, 0, 1e-3);
    expectVec(m.screenToCanvas({540, 960}), {0, 0}, "centre");
    expectVec(m.canvasToScreen({632.5f, 1366}), {540 + 632.5f * m.scale, 0}, "top right");
    expectVec(m.screenToCanvas(m.canvasToScreen({-100, 250})), {-100, 250}, "round trip");
    EXPECT_FALSE(m.inViewport({10, 960}));
    EXPECT_TRUE(m.inViewport({540, 10}));

    // Expand: the canvas grows in width to cover the screen.
    const CanvasMapping e =
        CanvasMapping::compute({1080, 1920}, kReferenceResolution, ScaleMode::Expand);
    EXPECT_NEAR(e.canvasSize.y, 2732, 1e-2);
    EXPECT_NEAR(e.canvasSize.x, 1080 / e.scale, 1e-2);

    // A zero-sized screen does not divide by zero.
    const CanvasMapping z = CanvasMapping::compute({0, 0});
    EXPECT_TRUE(std::isfinite(z.screenToCanvas({1, 1}).x));
}

TEST(CanvasScaler, LayoutSizesRootCanvasAndStretchedChildren) {
    headless::Driver d(1080, 1920);
    Object* canvas = createCanvas("Canvas", ScaleMode::Expand);
    Object* panel = createObject("panel", canvas);
    RectTransform& prt = rectTransformOf(*panel);
    prt.fitToParent();
    canvas->setLocalPosition({50, 60, 0});  // the canvas object is pinned to the origin
    d.step();
    const CanvasMapping e =
        CanvasMapping::compute({1080, 1920}, kReferenceResolution, ScaleMode::Expand);
    EXPECT_NEAR(rectTransformOf(*canvas).size().x, e.canvasSize.x, 1e-2);
    EXPECT_NEAR(prt.size().x, e.canvasSize.x, 1e-2);
    EXPECT_EQ(canvas->localPosition(), (Vec3{0, 0, 0}));

    // A new screen size is picked up by the next frame.
    Screen::setSize(1265, 2732);
    d.step();
    EXPECT_NEAR(prt.size().x, 1265, 1e-2);
    EXPECT_NEAR(prt.size().y, 2732, 1e-2);
}

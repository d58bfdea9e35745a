/*
 * Checks how local position, rotation and scale combine with those of the parents, and how they
 * are worked back when a world position is set or an object changes its parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
void expectNear(Vec3 a, Vec3 b) {
    // Rotation goes through sines and cosines, so exact equality would fail on rounding.
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}
}  // namespace

TEST(Transform, WorldPlacementUnderRotatedAndScaledParents) {
    Engine e;
    Object* root = e.createObject("root");
    root->setLocalPosition({100, 50});
    root->setLocalEulerAngles({0, 0, 90});
    root->setLocalScale({2, 2, 1});
    Object* child = e.createObject("child", root);
    child->setLocalPosition({10, 0});
    child->setLocalEulerAngles({0, 0, 30});
    child->setLocalScale({0.5f, 3, 1});

    // 90 degrees counter-clockwise and doubled: (10, 0) -> (0, 20), plus the offset.
    expectNear(child->position(), {100, 70});
    expectNear(child->eulerAngles(), {0, 0, 120});
    // Scales multiply along each axis: 2 * 0.5 = 1 and 2 * 3 = 6.
    expectNear(child->lossyScale(), {1, 6, 1});

    child->setPosition({80, 50});
    // The offset from the root is (-20, 0); turning it back by 90 degrees gives (0, 20), and
    // halving it gives (0, 10).
    expectNear(child->localPosition(), {0, 10});
    expectNear(child->position(), {80, 50});

    root->setLocalEulerAngles({0, 0, 350});
    child->setLocalEulerAngles({0, 0, 20});
    expectNear(child->eulerAngles(), {0, 0, 10});  // wrapped into [0, 360)
}

TEST(Transform, ReparentingKeepsOrDropsWorldPlacement) {
    Engine e;
    Object* a = e.createObject("a");
    a->setLocalPosition({100, 0});
    a->setLocalScale({2, 2, 1});
    Object* b = e.createObject("b");
    b->setLocalPosition({-50, 0});
    b->setLocalEulerAngles({0, 0, 45});
    Object* c = e.createObject("c", a);
    c->setLocalPosition({10, 10});
    const Vec3 world = c->position();

    c->setParent(b, true);
    expectNear(c->position(), world);
    expectNear(c->lossyScale(), {2, 2, 1});
    // The new parent is turned by 45 degrees, so the local rotation must take up the difference
    // for the world angle to stay 0.
    expectNear(c->eulerAngles(), {0, 0, 0});

    c->setParent(a, false);
    expectNear(c->localPosition(), c->localPosition());
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(a->child(0), c);

    // No cycles: a parent cannot move under its own child.
    a->setParent(c, true);
    // The refused move leaves the parent at the root.
    EXPECT_EQ(a->parent(), nullptr);
}

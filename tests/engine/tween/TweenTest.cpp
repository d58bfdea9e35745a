#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Stand-in for an image widget: only the colour interface the fade tween needs.
struct FakeImage : Component {
    ui::Color c{0.2f, 0.4f, 0.6f, 1.0f};
    ui::Color color() const { return c; }
    void setColor(ui::Color v) { c = v; }
};

// A script whose update runs a function once, in a chosen frame.
struct OnceInUpdate : Component {
    std::function<void()> fn;
    void update() override {
        if (fn) std::exchange(fn, nullptr)();
    }
};

void expectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

// The end value lands exactly (bit for bit) in the frame whose clock reaches the end, not a
// frame early or late, and the completion action runs in that same frame, once.
TEST(Tween, ReachesItsExactEndValueInTheFrameItsTimeIsUp) {
    struct Case {
        const char* name;
        double seconds, delay;
        Ease ease;
        std::function<Tween&(Object*)> start;
        std::function<Vec3(Object*)> read;
        Vec3 want;
        bool world = false;  // read back through the parent's matrix: equal within rounding
    };
    const Vec3 target{100.3f, -41.7f, 2.5f};
    const Case cases[] = {
        {"moveTo 1s", 1.0, 0, kDefaultEase,
         [&](Object* o) -> Tween& { return moveTo(o, target, 1.0); },
         [](Object* o) { return o->position(); }, target, true},
        {"localMoveTo 0.5s in-sine", 0.5, 0, Ease::InSine,
         [&](Object* o) -> Tween& { return localMoveTo(o, target, 0.5); },
         [](Object* o) { return o->localPosition(); }, target},
        {"localMoveYTo 0.3s (a float duration)", 0.3f, 0, kDefaultEase,
         [](Object* o) -> Tween& { return localMoveYTo(o, 1000, 0.3f); },
         [](Object* o) { return o->localPosition(); }, Vec3{5, 1000, 0}},
        {"moveXTo 0.15s in-expo", 0.15, 0, Ease::InExpo,
         [](Object* o) -> Tween& { return moveXTo(o, -1500, 0.15); },
         [](Object* o) { return o->position(); }, Vec3{-1500, 26, 0}, true},
        {"scaleTo 1s out-bounce after 2s", 1.0, 2.0, Ease::OutBounce,
         [](Object* o) -> Tween& { return scaleTo(o, 1.1f, 1.0).delay(2); },
         [](Object* o) { return o->localScale(); }, Vec3{1.1f, 1.1f, 1.1f}},
        {"scaleTo 0.5s in-back", 0.5, 0, Ease::InBack,
         [](Object* o) -> Tween& { return scaleTo(o, 0.6f, 0.5); },
         [](Object* o) { return o->localScale(); }, Vec3{0.6f, 0.6f, 0.6f}},
        {"localRotateTo 0.5s", 0.5, 0, kDefaultEase,
         [](Object* o) -> Tween& {
             return localRotateTo(o, {0, 0, 60}, 0.5);
         },
         [](Object* o) { return o->localEulerAngles(); }, Vec3{0, 0, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Object* parent = e.createObject("parent");
        parent->setLocalPosition({10, 20, 0});
        Object* o = e.createObject("o", parent);
        o->setLocalPosition({5, 6, 0});
        int completions = 0;
        std::int64_t completedFrame = -1;
        c.start(o).ease(c.ease).onComplete([&] {
            ++completions;
            completedFrame = e.frameCount();
        });
        const int frames = static_cast<int>(std::ceil((c.seconds + c.delay) * 30 - 1e-6));
        e.stepFrames(frames - 1);
        EXPECT_EQ(completions, 0);
        EXPECT_NE(c.read(o), c.want);
        e.stepFrames(1);
        if (c.world)
            expectVec(c.read(o), c.want);
        else
            EXPECT_EQ(c.read(o), c.want);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(completedFrame, frames);
        e.stepFrames(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(activeTweenCount(), 0u);
    }
}

TEST(Tween, MidwayValuesFollowTheEasing) {
    Engine e;
    Object* a = e.createObject("a");
    Object* b = e.createObject("b");
    localMoveTo(a, {100, 0, 0}, 1.0).ease(Ease::Linear);
    localMoveTo(b, {100, 0, 0}, 1.0);  // default: out-quad
    e.stepFrames(15);
    EXPECT_NEAR(a->localPosition().x, 50, 1e-3);
    EXPECT_NEAR(b->localPosition().x, 75, 1e-3);
    e.stepFrames(6);  // 0.7 s
    EXPECT_NEAR(a->localPosition().x, 70, 1e-3);
    EXPECT_NEAR(b->localPosition().x, 100 * (0.7 * (2 - 0.7)), 1e-3);
}

// A tween started in an update, or by another tween's completion action, starts its clock at
// that moment: a chain of tweens loses no frame, and each ends exactly on time.
TEST(Tween, StartedDuringAFrameRunsFromThatMomentAndChainsLoseNoTime) {
    Engine e;
    Object* o = e.createObject("banner");
    o->setLocalPosition({0, 2000, 0});
    auto* script = o->addComponent<OnceInUpdate>();
    std::vector<std::int64_t> arrivals;
    script->fn = [&] {
        // The banner: down in 1 s, then up again in 1 s after a 2 s stay.
        localMoveYTo(o, 1000, 1.0).ease(Ease::InSine).onComplete([&] {
            arrivals.push_back(e.frameCount());
            localMoveYTo(o, 2000, 1.0).delay(2).onComplete([&] {
                arrivals.push_back(e.frameCount());
            });
        });
    };
    e.stepFrames(1);  // frame 1: the script starts the tween at t = 1/30
    EXPECT_EQ(o->localPosition().y, 2000);
    e.stepFrames(29);
    EXPECT_TRUE(arrivals.empty());
    e.stepFrames(1);  // frame 31 = 1/30 + 1 s
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0], 31);
    EXPECT_EQ(o->localPosition().y, 1000);
    e.stepFrames(60);  // the stay
    EXPECT_EQ(o->localPosition().y, 1000);
    e.stepFrames(30);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1], 121);
    EXPECT_EQ(o->localPosition().y, 2000);
}

// Uneven frames (a slow frame, then tiny ones) still end on the frame that crosses the end.
TEST(Tween, EndsOnTheFrameThatCrossesTheEndWithUnevenFrames) {
    Engine e;
    Object* o = e.createObject("o");
    int done = 0;
    localMoveTo(o, {10, 0, 0}, 0.5).onComplete([&] { ++done; });
    e.step(0.3);
    e.step(0.1999);
    EXPECT_EQ(done, 0);
    EXPECT_LT(o->localPosition().x, 10);
    e.step(0.25);  // far past the end: clamped to the end value
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->localPosition(), Vec3(10, 0, 0));
}

TEST(Tween, ZeroDurationJumpsToTheEndInItsFirstFrame) {
    Engine e;
    Object* o = e.createObject("o");
    int done = 0;
    scaleTo(o, 2.0f, 0).onComplete([&] { ++done; });
    scaleTo(e.createObject("p"), 3.0f, -1);  // negative counts as 0
    EXPECT_EQ(o->localScale(), Vec3(1, 1, 1));
    e.stepFrames(1);
    EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// The shorter way across 0/360, for local and world rotation; the end is written as asked.
TEST(Tween, RotationTakesTheShorterWay) {
    struct Case {
        float from, to, mid;  // mid: wrapped angle halfway (linear)
    } cases[] = {
        {350, 10, 0},                      // up through 360
        {10, 350, 0},                      // down through 0
        {330, 390, 0},                     // the board turning from 330 by 60
        {0, 60, 30},       {0, 300, 330},  // 300 is 60 the other way
        {90, 270, 180},                    // a half turn goes the positive way
        {270, 90, 0},                      // from either side
        {-720, 45, 22.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Engine e;
        Object* local = e.createObject("local");
        local->setLocalEulerAngles({0, 0, c.from});
        localRotateTo(local, {0, 0, c.to}, 1.0).ease(Ease::Linear);
        Object* world = e.createObject("world");
        world->setEulerAngles({0, 0, c.from});
        rotateTo(world, {0, 0, c.to}, 1.0).ease(Ease::Linear);
        // Never more than half a turn from the start on the way.
        for (int f = 1; f <= 30; ++f) {
            e.stepFrames(1);
            const float moved = std::fabs(local->localEulerAngles().z - c.from);
            const float wrappedMove = std::fmod(moved, 360.0f);
            EXPECT_LE(std::min(wrappedMove, 360 - wrappedMove), 180.01f);
            if (f == 15) {
                EXPECT_NEAR(wrapDegrees(local->localEulerAngles().z + 1e-3f), c.mid + 1e-3f, 1e-2);
                EXPECT_NEAR(wrapDegrees(world->eulerAngles().z + 1e-3f), c.mid + 1e-3f, 1e-2);
            }
        }
        EXPECT_EQ(local->localEulerAngles().z, c.to);
        EXPECT_NEAR(world->eulerAngles().z, wrapDegrees(c.to), 1e-3);
    }
}

// Letters stay upright while their board turns: each tweens its world rotation to 0.
TEST(Tween, WorldRotationHoldsAgainstATurningParent) {
    Engine e;
    Object* board = e.createObject("board");
    Object* cell = e.createObject("cell", board);
    localRotateTo(board, {0, 0, 60}, 0.5);
    rotateTo(cell, {0, 0, 0}, 0.5);
    for (int f = 0; f < 15; ++f) {
        e.stepFrames(1);
        const float z = wrapDegrees(cell->eulerAngles().z + 1e-3f) - 1e-3f;
        EXPECT_NEAR(z, 0, 1e-3);
    }
    EXPECT_EQ(board->localEulerAngles().z, 60);
    EXPECT_NEAR(wrapDegrees(cell->localEulerAngles().z), 300, 1e-3);
}

// Start values are read when the tween first runs, so a re-parenting right after creating a
// local tween (a star moved under the score counter) makes no jump.
TEST(Tween, StartValueIsReadWhenTheTweenFirstRuns) {
    Engine e;
    Object* counter = e.createObject("counter");
    counter->setLocalPosition({50, 0, 0});
    Object* star = e.createObject("star");
    star->setLocalPosition({100, 0, 0});
    localMoveTo(star, {0, 0, 0}, 1.0).ease(Ease::Linear);
    star->setParent(counter, true);  // local x is now 50
    e.stepFrames(1);
    EXPECT_NEAR(star->localPosition().x, 50 - 50.0 / 30, 1e-3);
}

// The dialog opening: the window takes the "from" scale at once and returns to its own.
TEST(Tween, ScaleFromStartsAtOnceAndReturnsToTheOwnScale) {
    Engine e;
    Object* w = e.createObject("DialogWindow");
    w->setLocalScale({1.2f, 0.8f, 1});
    int done = 0;
    scaleFrom(w, 0.9f, 0.5).ease(Ease::OutBack).onComplete([&] { ++done; });
    EXPECT_EQ(w->localScale(), Vec3(0.9f, 0.9f, 0.9f));
    e.stepFrames(8);
    EXPECT_GT(w->localScale().x, 0.9f);
    e.stepFrames(7);
    EXPECT_EQ(w->localScale(), Vec3(1.2f, 0.8f, 1));
    EXPECT_EQ(done, 1);
}

TEST(Tween, FadeChangesOnlyTheAlpha) {
    Engine e;
    auto* img = e.createObject("popup")->addComponent<FakeImage>();
    int done = 0;
    fadeTo(img, 0.0f, 0.15).ease(Ease::InExpo).onComplete([&] { ++done; });
    e.stepFrames(2);
    EXPECT_GT(img->c.a, 0.0f);
    EXPECT_LT(img->c.a, 1.0f);
    img->c.r = 0.9f;  // someone else changes the colour meanwhile: kept
    e.stepFrames(3);
    EXPECT_EQ(img->c, ui::Color(0.9f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(done, 1);
}

TEST(Tween, GenericValueTweenOfAComponentField) {
    struct Gauge : Component {
        float level = 2;
        Vec2 pos;
    };
    Engine e;
    auto* g = e.createObject("g")->addComponent<Gauge>();
    to(
        g->refAs<Gauge>(), [](Gauge& x) { return x.level; }, [](Gauge& x, float v) { x.level = v; },
        12.0f, 1.0)
        .ease(Ease::Linear);
    to(
        g->refAs<Gauge>(), [](Gauge& x) { return x.pos; }, [](Gauge& x, Vec2 v) { x.pos = v; },
        Vec2{4, 8}, 0.5);
    Object* plain = e.createObject("plain");
    to(
        plain->ref(), [](Object& o) { return o.localScale().y; },
        [](Object& o, float v) {
            o.setLocalScale({1, v, 1});
        },
        3.0f, 0.5);
    e.stepFrames(15);
    EXPECT_NEAR(g->level, 7, 1e-4);
    EXPECT_EQ(g->pos, Vec2(4, 8));
    EXPECT_EQ(plain->localScale().y, 3.0f);
    EXPECT_TRUE(isTweening(&g->object()));
    e.stepFrames(15);
    EXPECT_EQ(g->level, 12);
    EXPECT_FALSE(isTweening(&g->object()));
}

TEST(Tween, ASetterThatThrowsDropsItsTweenWithOneErrorLine) {
    Engine e;
    LogCapture log;
    Object* o = e.createObject("o");
    int done = 0;
    to(
        o->ref(), [](Object&) { return 0.0f; },
        [](Object&, float v) {
            if (v > 0.5f) throw std::runtime_error("bad value");
        },
        1.0f, 1.0)
        .ease(Ease::Linear)
        .onComplete([&] { ++done; });
    e.stepFrames(40);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("bad value"));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// ---------------------------------------------------------------- safe mode

TEST(Tween, DestroyedTargetIsDroppedSilentlyWithoutItsCompletion) {
    Engine e;
    LogCapture log;
    Object* star = e.createObject("star");
    Object* other = e.createObject("other");
    auto* img = other->addComponent<FakeImage>();
    int done = 0;
    moveTo(star, {100, 100, 0}, 1.0).onComplete([&] { ++done; });
    scaleTo(star, 0.6f, 1.0).delay(0.8).onComplete([&] { ++done; });  // still in its delay
    fadeTo(img, 0.0f, 1.0).onComplete([&] { ++done; });
    e.stepFrames(15);
    e.destroy(star);
    e.destroy(img);    // only the component
    e.stepFrames(1);   // freed at the end of this frame
    e.stepFrames(30);  // the tweens would have ended: they must not touch freed memory
    EXPECT_EQ(done, 0);
    EXPECT_EQ(activeTweenCount(), 0u);
    EXPECT_EQ(log.errorCount(), 0);
}

// A completion action that destroys the target of a tween later in the same frame's pass.
TEST(Tween, TargetDestroyedByAnotherCompletionInTheSameFrame) {
    Engine e;
    Object* a = e.createObject("a");
    Object* b = e.createObject("b");
    int bDone = 0;
    localMoveTo(a, {1, 0, 0}, 0.5).onComplete([&] { e.destroy(b); });
    localMoveTo(b, {1, 0, 0}, 0.5).onComplete([&] { ++bDone; });
    e.stepFrames(14);
    const Vec3 before = b->localPosition();
    Ref<Object> bRef = b->ref();
    e.stepFrames(1);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(bDone, 0);
    EXPECT_LT(before.x, 1);
}

TEST(Tween, NullTargetLogsOneErrorAndNeverRuns) {
    Engine e;
    LogCapture log;
    int done = 0;
    moveTo(nullptr, {1, 1, 0}, 0.5).ease(Ease::InSine).onComplete([&] { ++done; });
    fadeTo(static_cast<FakeImage*>(nullptr), 0.5f, 0.5).onComplete([&] { ++done; });
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_EQ(activeTweenCount(), 0u);
    e.stepFrames(30);
    EXPECT_EQ(done, 0);
}

// ---------------------------------------------------------------- global and per-target ops

TEST(Tween, FinishAllSetsEndValuesAndRunsNoCompletion) {
    Engine e;
    Object* a = e.createObject("a");
    Object* b = e.createObject("b");
    auto* img = b->addComponent<FakeImage>();
    int done = 0;
    localMoveTo(a, {10, 20, 0}, 1.0).onComplete([&] { ++done; });
    scaleTo(b, 3.0f, 1.0).delay(5).onComplete([&] { ++done; });  // not started yet
    fadeTo(img, 0.25f, 2.0).onComplete([&] { ++done; });
    sequence(localMoveYTo(b, 50, 0.5), localMoveYTo(b, -50, 0.5)).onComplete([&] { ++done; });
    e.stepFrames(3);
    EXPECT_EQ(activeTweenCount(), 4u);

    finishAll();
    EXPECT_EQ(a->localPosition(), Vec3(10, 20, 0));
    EXPECT_EQ(b->localScale(), Vec3(3, 3, 3));
    EXPECT_EQ(img->c.a, 0.25f);
    EXPECT_EQ(b->localPosition().y, -50);  // the sequence's last part wins
    EXPECT_EQ(activeTweenCount(), 0u);
    e.stepFrames(200);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(a->localPosition(), Vec3(10, 20, 0));
}

TEST(Tween, KillAllStopsWhereTheyAre) {
    Engine e;
    Object* a = e.createObject("a");
    int done = 0;
    localMoveTo(a, {30, 0, 0}, 1.0).ease(Ease::Linear).onComplete([&] { ++done; });
    e.stepFrames(10);
    killAll();
    e.stepFrames(30);
    EXPECT_NEAR(a->localPosition().x, 10, 1e-3);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// Loading a scene finishes and discards every tween: survivors show their end values, no
// completion runs, and the new scene starts with only the tweens it makes itself.
TEST(Tween, SceneLoadFinishesAndDiscardsEveryTween) {
    Engine e;
    Scenes::add("TweenTestA", [] {});
    Scenes::add("TweenTestB", [] {
        Object* fresh = createObject("fresh");
        localMoveTo(fresh, {5, 0, 0}, 1.0);
    });
    Object* keeper = e.createObject("keeper");
    keeper->dontDestroyOnLoad();
    Object* doomed = e.createObject("doomed");
    int done = 0;
    localMoveTo(keeper, {100, 0, 0}, 2.0).onComplete([&] { ++done; });
    localMoveTo(doomed, {100, 0, 0}, 2.0).onComplete([&] { ++done; });
    e.stepFrames(10);
    ASSERT_TRUE(e.loadScene("TweenTestB"));
    e.stepFrames(1);
    EXPECT_EQ(keeper->localPosition(), Vec3(100, 0, 0));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(activeTweenCount(), 1u);  // the new scene's own
    Object* fresh = e.find("fresh");
    ASSERT_NE(fresh, nullptr);
    e.stepFrames(30);
    EXPECT_EQ(fresh->localPosition().x, 5);
    EXPECT_EQ(done, 0);
}

TEST(Tween, PerTargetFinishAndKillAndHandles) {
    Engine e;
    Object* a = e.createObject("a");
    Object* b = e.createObject("b");
    auto* img = b->addComponent<FakeImage>();
    int aDone = 0, bDone = 0;
    localMoveTo(a, {1, 0, 0}, 1.0).onComplete([&] { ++aDone; });
    scaleTo(a, 2.0f, 1.0).onComplete([&] { ++aDone; });
    TweenHandle fade = fadeTo(img, 0.0f, 1.0).onComplete([&] { ++bDone; }).handle();
    TweenHandle move = localMoveTo(b, {0, 9, 0}, 1.0).handle();
    e.stepFrames(5);
    EXPECT_TRUE(fade.active());
    EXPECT_TRUE(isTweening(a));

    EXPECT_EQ(finishTweensOf(a, true), 2);
    EXPECT_EQ(aDone, 2);  // asked for the completion actions
    EXPECT_EQ(a->localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(a->localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(isTweening(a));

    EXPECT_EQ(killTweensOf(static_cast<Component*>(img)), 1);  // the fade, not the move
    EXPECT_FALSE(fade.active());
    EXPECT_TRUE(move.active());
    finish(move);
    EXPECT_EQ(b->localPosition(), Vec3(0, 9, 0));
    EXPECT_FALSE(move.active());
    kill(move);  // harmless on an ended tween
    e.stepFrames(40);
    EXPECT_EQ(bDone, 0);
    EXPECT_EQ(aDone, 2);
    EXPECT_EQ(move.get(), nullptr);
    EXPECT_EQ(TweenHandle().get(), nullptr);
}

// Completion actions may start tweens, kill others (even all) and finish everything, in
// the middle of the frame's pass.
TEST(Tween, CompletionActionsMayChangeTheTweenListSafely) {
    Engine e;
    Object* o = e.createObject("o");
    Object* p = e.createObject("p");
    std::vector<std::string> ran;
    TweenHandle victim;
    localMoveTo(o, {1, 0, 0}, 0.5).onComplete([&] {
        ran.push_back("first");
        kill(victim);
        for (int i = 0; i < 50; ++i) localMoveTo(o, {2, 0, 0}, 0.5);  // grows the list
        localMoveTo(o, {3, 0, 0}, 0.5).delay(0.1).onComplete([&] {
            ran.push_back("chained");
            finishAll();  // like a scene change from a completion action
        });
    });
    victim = localMoveTo(p, {5, 0, 0}, 0.5).onComplete([&] { ran.push_back("victim"); }).handle();
    TweenHandle slow =
        localMoveTo(p, {7, 0, 0}, 5.0).onComplete([&] { ran.push_back("slow"); }).handle();
    e.stepFrames(15);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(activeTweenCount(), 52u);
    e.stepFrames(18);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "chained"}));
    EXPECT_EQ(p->localPosition().x, 7);  // finished by finishAll
    EXPECT_FALSE(slow.active());
    EXPECT_EQ(activeTweenCount(), 0u);
    e.stepFrames(5);
    EXPECT_EQ(ran.size(), 2u);
}

// A tween killing itself or finishing itself from its own completion action.
TEST(Tween, CompletionActingOnItsOwnTween) {
    Engine e;
    Object* o = e.createObject("o");
    TweenHandle self;
    int done = 0;
    self = localMoveTo(o, {1, 0, 0}, 0.2)
               .onComplete([&] {
                   ++done;
                   finish(self, true);
                   kill(self);
               })
               .handle();
    e.stepFrames(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->localPosition().x, 1);
}

// The running count is kept as tweens start and stop, by every way they stop: ending, a kill
// (twice over), a kill by target, a finish, joining a sequence, and a completion action that
// kills another tween in the same frame; the freed ones leave no gap behind.
TEST(Tween, RunningCountFollowsEveryWayATweenStops) {
    Engine e;
    std::vector<Object*> o;
    for (int i = 0; i < 7; ++i) o.push_back(e.createObject("o"));
    TweenHandle longOne = moveTo(o[0], {1, 0, 0}, 10).handle();
    moveTo(o[1], {1, 0, 0}, 0.1);  // ends after three frames
    TweenHandle killed = moveTo(o[2], {1, 0, 0}, 10).handle();
    moveTo(o[3], {1, 0, 0}, 10);
    TweenHandle finished = moveTo(o[4], {1, 0, 0}, 10).handle();
    Tween& part = moveTo(o[5], {1, 0, 0}, 10);
    TweenHandle victim = moveTo(o[6], {1, 0, 0}, 10).handle();
    moveXTo(o[6], 5, 0.1).onComplete([&] { kill(victim); });
    EXPECT_EQ(activeTweenCount(), 8u);
    sequence(part);  // the part leaves the list, the sequence takes its place
    EXPECT_EQ(activeTweenCount(), 8u);
    kill(killed);
    kill(killed);
    EXPECT_EQ(killTweensOf(o[3]), 1);
    finish(finished);
    EXPECT_EQ(activeTweenCount(), 5u);
    e.stepFrames(4);  // the short move and the axis move end; the axis move kills its victim
    EXPECT_EQ(activeTweenCount(), 2u);
    EXPECT_TRUE(longOne.active());
    EXPECT_FALSE(victim.active());
    finishAll();
    EXPECT_EQ(activeTweenCount(), 0u);
    moveTo(o[0], {2, 0, 0}, 0.1);
    EXPECT_EQ(activeTweenCount(), 1u);
}

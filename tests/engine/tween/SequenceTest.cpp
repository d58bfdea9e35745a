#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace engine::tween;

namespace {

struct Fixture : ::testing::Test {
    Engine e;
    Object* o = e.createObject("o");
    std::vector<std::string> events;
    // Records `name` with the frame it happened in.
    std::function<void()> note(std::string name) {
        return [this, name] { events.push_back(name + "@" + std::to_string(e.frameCount())); };
    }
};

using SequenceTest = Fixture;

}  // namespace

// Two moves one after the other with a scale inserted at 0 alongside: each part starts and
// ends on time, the scale sets the length, and every completion runs in its frame, once.
TEST_F(SequenceTest, TimingWithAnInsertAtZero) {
    Sequence& s =
        sequence()
            .append(localMoveTo(o, {100, 0, 0}, 0.5).ease(Ease::Linear).onComplete(note("x")))
            .append(localMoveTo(o, {100, 100, 0}, 0.3).ease(Ease::Linear).onComplete(note("y")))
            .insert(0, scaleTo(o, 0.6f, 1.0).ease(Ease::Linear).onComplete(note("scale")))
            .onComplete(note("sequence"));
    EXPECT_DOUBLE_EQ(s.duration(), 1.0);
    EXPECT_EQ(s.partCount(), 3u);
    EXPECT_EQ(activeTweenCount(), 1u);  // the parts run only inside the sequence

    e.stepFrames(6);  // 0.2 s
    EXPECT_NEAR(o->localPosition().x, 40, 1e-3);
    EXPECT_NEAR(o->localScale().x, 1 - 0.4 * 0.2, 1e-4);
    e.stepFrames(9);  // 0.5 s
    EXPECT_EQ(o->localPosition(), Vec3(100, 0, 0));
    e.stepFrames(3);  // 0.6 s: the second move a third of the way, from where the first ended
    EXPECT_NEAR(o->localPosition().y, 100.0 / 3, 1e-3);
    EXPECT_EQ(o->localPosition().x, 100);
    e.stepFrames(6);  // 0.8 s
    EXPECT_EQ(o->localPosition(), Vec3(100, 100, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"x@15", "y@24"}));
    e.stepFrames(6);  // 1.0 s
    EXPECT_EQ(o->localScale(), Vec3(0.6f, 0.6f, 0.6f));
    EXPECT_EQ(events, (std::vector<std::string>{"x@15", "y@24", "scale@30", "sequence@30"}));
    e.stepFrames(10);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(activeTweenCount(), 0u);
}

// An insert that ends before the sequence's end leaves the end where it was: what is
// appended next starts after the longest part so far.
TEST_F(SequenceTest, AnAppendAfterAShorterInsertStartsAtTheEnd) {
    Sequence& s = sequence()
                      .append(localMoveXTo(o, 100, 1.0).ease(Ease::Linear))
                      .insert(0, scaleTo(o, 2.0f, 0.2).ease(Ease::Linear))
                      .append(localMoveYTo(o, 50, 0.5).ease(Ease::Linear));
    EXPECT_DOUBLE_EQ(s.duration(), 1.5);
    e.stepFrames(30);  // 1.0 s
    EXPECT_EQ(o->localPosition(), Vec3(100, 0, 0));
    e.stepFrames(6);  // 1.2 s
    EXPECT_NEAR(o->localPosition().y, 20, 1e-3);
}

TEST_F(SequenceTest, IntervalsPartDelaysAndTheSequenceDelay) {
    Sequence& s = sequence()
                      .append(localMoveXTo(o, 10, 0.5).ease(Ease::Linear))
                      .appendInterval(0.5)
                      .append(localMoveXTo(o, 20, 0.5).ease(Ease::Linear).delay(0.2))
                      .delay(1)
                      .onComplete(note("done"));
    EXPECT_DOUBLE_EQ(s.duration(), 1.7);
    e.stepFrames(30);  // the sequence's own delay: nothing moves, not even the first part
    EXPECT_EQ(o->localPosition().x, 0);
    e.stepFrames(15);
    EXPECT_EQ(o->localPosition().x, 10);
    e.stepFrames(21);  // through the interval and the part's delay
    EXPECT_EQ(o->localPosition().x, 10);
    e.stepFrames(15);
    EXPECT_EQ(o->localPosition().x, 20);
    EXPECT_EQ(events, std::vector<std::string>{"done@81"});  // (1 + 1.7) s
}

// The sequence's easing warps the time of the whole timeline.
TEST_F(SequenceTest, EasingAppliesToTheWholeTimeline) {
    Object* p = e.createObject("p");
    sequence(localMoveXTo(o, 100, 0.5).ease(Ease::Linear),
             localMoveXTo(o, 200, 0.5).ease(Ease::Linear))
        .ease(Ease::InQuad);
    sequence(localMoveXTo(p, 100, 0.5).ease(Ease::Linear),
             localMoveXTo(p, 200, 0.5).ease(Ease::Linear))
        .ease(Ease::InFlash);
    e.stepFrames(15);  // warped time 0.25 s: halfway through the first move
    EXPECT_NEAR(o->localPosition().x, 50, 1e-3);
    EXPECT_NEAR(p->localPosition().x, 50, 1e-3);
    e.stepFrames(6);  // 0.7 s -> 0.49 s
    EXPECT_NEAR(o->localPosition().x, 98, 1e-3);
    e.stepFrames(9);
    EXPECT_EQ(o->localPosition().x, 200);
    EXPECT_EQ(p->localPosition().x, 200);
}

// An easing that turns back (three flashes, weakening) runs a part forward, back and forward
// again: the part shows every value on the way each time, completes once, and still lands
// exactly on its end value in the last frame, though it showed that end once before.
TEST_F(SequenceTest, AnEasingThatTurnsBackRunsItsPartsBothWays) {
    sequence(localMoveXTo(o, 100, 1.0).ease(Ease::Linear).onComplete(note("part")))
        .ease(Ease::Flash, 3, 0.3)
        .onComplete(note("sequence"));
    // At t s: 100 * (1 - (1 - r) * (1 - 0.3 t)), r running 0 to 1, back to 0, then to 1 again.
    const struct {
        int frame;
        float x;
    } checks[] = {{9, 90.9f}, {10, 100}, {15, 57.5f}, {20, 20}, {21, 28.9f}, {29, 92.9f}};
    for (const auto& c : checks) {
        e.stepFrames(c.frame - static_cast<int>(e.frameCount()));
        EXPECT_NEAR(o->localPosition().x, c.x, 1e-3) << "frame " << c.frame;
    }
    e.stepFrames(1);
    EXPECT_EQ(o->localPosition().x, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"part@10", "sequence@30"}));
}

// The star's flight: two world moves to a counter under a moved parent; the second starts from
// where the first ended, and the star is destroyed by the completion.
TEST_F(SequenceTest, WorldMovesChainFromWhereTheLastEnded) {
    Object* counter = e.createObject("counter");
    counter->setLocalPosition({300, 400, 0});
    Object* star = e.createObject("star", counter);
    star->setPosition({0, 0, 0});
    const Vec3 d = counter->position();
    Ref<Object> starRef = star->ref();
    sequence(moveTo(star, {d.x + 0.03f, d.y - 0.04f, d.z}, 0.6).ease(Ease::Linear),
             moveTo(star, d, 0.4).ease(Ease::Linear))
        .ease(Ease::InFlash)
        .onComplete([&] { e.destroy(starRef.get()); });
    e.stepFrames(29);
    ASSERT_TRUE(starRef);
    EXPECT_NEAR(star->position().x, d.x, 0.05);
    EXPECT_NEAR(star->position().y, d.y, 0.05);
    e.stepFrames(1);
    EXPECT_FALSE(starRef);
    EXPECT_EQ(activeTweenCount(), 0u);
}

TEST_F(SequenceTest, DestroyedTargetDropsTheSequenceWhenItIsReached) {
    struct Case {
        bool destroyFirst;  // whose target goes at 0.75 s
        bool completes;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destroyFirst ? "first part's target" : "running part's target");
        Object* a = e.createObject("a");
        Object* b = e.createObject("b");
        int done = 0;
        sequence(localMoveXTo(a, 1, 0.5), localMoveXTo(b, 1, 0.5)).onComplete([&] { ++done; });
        e.stepFrames(22);
        e.destroy(c.destroyFirst ? a : b);
        e.stepFrames(30);
        EXPECT_EQ(done, c.completes ? 1 : 0);
        EXPECT_EQ(activeTweenCount(), 0u);
    }
}

TEST_F(SequenceTest, NestedSequencesAndVariadicBuilding) {
    Sequence& inner = sequence(localMoveXTo(o, 10, 0.2).ease(Ease::Linear),
                               localMoveXTo(o, 20, 0.2).ease(Ease::Linear));
    inner.onComplete(note("inner"));
    sequence()
        .appendInterval(0.2)
        .append(inner)
        .append(scaleTo(o, 2.0f, 0.2))
        .onComplete(note("outer"));
    EXPECT_EQ(activeTweenCount(), 1u);
    e.stepFrames(6);
    EXPECT_EQ(o->localPosition().x, 0);
    e.stepFrames(6);
    EXPECT_EQ(o->localPosition().x, 10);
    e.stepFrames(6);
    EXPECT_EQ(o->localPosition().x, 20);
    e.stepFrames(6);
    EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(events, (std::vector<std::string>{"inner@18", "outer@24"}));
}

TEST_F(SequenceTest, APartsCompletionMayKillOrFinishItsSequence) {
    Object* p = e.createObject("p");
    TweenHandle killed, finished;
    Tween& first = localMoveXTo(o, 1, 0.2).onComplete([&] { kill(killed); });
    killed = sequence(first, localMoveXTo(o, 2, 0.2)).onComplete(note("killed")).handle();
    Tween& other = localMoveXTo(p, 1, 0.2).onComplete([&] { finish(finished); });
    finished = sequence(other, localMoveXTo(p, 5, 0.2)).onComplete(note("finished")).handle();
    e.stepFrames(6);
    EXPECT_FALSE(killed.active());
    EXPECT_FALSE(finished.active());
    EXPECT_EQ(o->localPosition().x, 1);  // stopped after its first part
    EXPECT_EQ(p->localPosition().x, 5);  // jumped to its end
    e.stepFrames(20);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(o->localPosition().x, 1);
}

TEST_F(SequenceTest, KillingTheTweensOfAnObjectStopsItsSequences) {
    Object* p = e.createObject("p");
    sequence(localMoveXTo(o, 1, 0.2), localMoveXTo(p, 1, 0.2)).onComplete(note("seq"));
    localMoveXTo(p, 3, 1.0);
    EXPECT_TRUE(isTweening(p));
    EXPECT_EQ(killTweensOf(p), 2);
    e.stepFrames(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(o->localPosition().x, 0);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAnErrorLine) {
    LogCapture log;
    Tween& t = localMoveXTo(o, 1, 0.5);
    Sequence& a = sequence().append(t);
    Sequence& b = sequence().append(t);  // already in a
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(b.partCount(), 0u);
    a.append(a);  // itself
    b.append(a);
    a.append(b);  // b now contains a
    EXPECT_EQ(log.errorCount(), 3);

    Tween& late = localMoveXTo(o, 5, 0.5);
    e.stepFrames(1);
    sequence().append(late);  // already running
    EXPECT_EQ(log.errorCount(), 4);
    b.append(scaleTo(o, 3.0f, 0.5));  // b already running: the scale runs on its own
    EXPECT_EQ(log.errorCount(), 5);
    e.stepFrames(30);
    EXPECT_EQ(o->localPosition().x, 5);  // `late` ran on its own
}

TEST_F(SequenceTest, EmptySequenceCompletesInItsFirstFrame) {
    sequence().onComplete(note("empty"));
    sequence().appendInterval(0.1).onComplete(note("gap"));
    e.stepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"empty@1"});
    e.stepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"empty@1", "gap@3"}));
}

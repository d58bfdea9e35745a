/*
 * Exercises how long objects and components live and which calls they receive in each frame. Small
 * components count their callbacks, and hooks run from inside update() or a delayed call destroy
 * or create objects at awkward moments. Destroying an object empties its refs at once, while its
 * removal waits for the end of the frame. Tests therefore keep refs or local counters and do not
 * read a raw pointer after the step that removes its object. Delayed calls are checked for order,
 * cancellation and the death of their owner.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Counter : Component {
    int starts = 0, updates = 0, destroys = 0, awakes = 0;
    // Lets a test act in the middle of a frame. It may stay empty, hence the check in update(),
    // since calling an empty std::function throws.
    std::function<void()> onUpdate;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void onDestroy() override { ++destroys; }
};

struct Waiter : Counter {
    int rings = 0;
    void ring() { ++rings; }
    void scheduleRing(double t) { invoke(&Waiter::ring, t); }
    void scheduleCount(double t) { invoke(&Counter::awake, t); }  // a base class's method
};

// Unrelated to Waiter by inheritance, so its method cannot be called on a Waiter.
struct Stranger : Component {
    void wave() {}
};

struct Thrower : Component {
    void update() override { throw std::runtime_error("boom"); }
};

}  // namespace

TEST(Lifetime, RefReadsMissingFromTheMomentOfDestroy) {
    Engine e;
    Object* o = e.createObject("a");
    auto* c = o->addComponent<Counter>();
    Ref<Object> ro = o->ref();
    Ref<Counter> rc = c->refAs<Counter>();
    ASSERT_TRUE(ro);
    ASSERT_TRUE(rc);
    e.destroy(o);
    EXPECT_FALSE(ro);  // at once, before the end of the frame
    EXPECT_FALSE(rc);
    e.step(0.1);
    EXPECT_FALSE(ro);
    EXPECT_EQ(e.roots().size(), 0u);
}

TEST(Lifetime, StartBeforeFirstUpdateAndDestroyedObjectsGetNoMoreCalls) {
    Engine e;
    // addComponent on an active object runs awake() before it returns, while start() waits for the
    // next step.
    auto* a = e.createObject("a")->addComponent<Counter>();
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(a->starts, 0);
    e.step(0.1);
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(a->updates, 1);

    Object* child = e.createObject("child", &a->object());
    auto* b = child->addComponent<Counter>();
    // Stays -1 if the hook never runs, which tells that case apart from a count of 0.
    int destroysSeen = -1;
    a->onUpdate = [&] {
        // Destroying the parent during its own update: the child must not update this
        // frame, and both get onDestroy once at the end of the frame.
        e.destroy(&a->object());
        destroysSeen = b->destroys;
    };
    e.step(0.1);
    // Zero shows that destroy() did not call onDestroy() from inside the update. Both components
    // have gone by now, so the test can read only the local copy.
    EXPECT_EQ(destroysSeen, 0);
    EXPECT_EQ(e.roots().size(), 0u);
}

TEST(Lifetime, DestroyDuringUpdateOfALaterComponentIsSafe) {
    Engine e;
    auto* first = e.createObject("first")->addComponent<Counter>();
    Object* second = e.createObject("second");
    auto* victim = second->addComponent<Counter>();
    Ref<Counter> victimRef = victim->refAs<Counter>();
    Ref<Object> secondRef = second->ref();
    first->onUpdate = [&] {
        e.destroy(secondRef.get());
        e.destroy(secondRef.get());  // twice (and then null) is harmless
        // The limit ends the spawning at three roots. The first frame ends with "first" and one
        // "spawned"; the second adds another, as "second" has left by then.
        if (e.roots().size() < 3) e.createObject("spawned")->addComponent<Counter>();
    };
    e.step(0.1);
    EXPECT_FALSE(victimRef);
    ASSERT_EQ(e.roots().size(), 2u);
    EXPECT_EQ(e.roots()[1]->name(), "spawned");
    e.step(0.1);
    EXPECT_EQ(e.roots().size(), 3u);
}

TEST(Lifetime, DelayedCallsDieWithTheirComponent) {
    Engine e;
    Object* o = e.createObject("a");
    auto* c = o->addComponent<Counter>();
    auto* other = e.createObject("b")->addComponent<Counter>();
    int ran = 0, otherRan = 0;
    // Both components use the name "later", so a name belongs to its component and ending one call
    // leaves the other alone.
    c->invoke("later", 1.0, [&] { ++ran; });
    other->invoke("later", 1.0, [&] { ++otherRan; });
    other->invoke("cancelled", 1.0, [&] { otherRan += 100; });
    other->cancelInvoke("cancelled");
    EXPECT_TRUE(c->isInvoking("later"));
    e.advance(0.5);
    e.destroy(o);
    e.advance(1.0);
    EXPECT_EQ(ran, 0);
    // Exactly 1 means that "later" ran once and the cancelled call, which would have added 100,
    // did not run.
    EXPECT_EQ(otherRan, 1);
    EXPECT_EQ(e.pendingInvokeCount(), 0u);
}

TEST(Lifetime, DelayedCallOfAnOwnerDestroyedInTheFrameItFallsDueDoesNotRun) {
    // The owner dies after the due calls were taken out for this frame, so only the owner
    // check when each call runs can hold it back.
    Engine e;
    auto* killer = e.createObject("killer")->addComponent<Counter>();
    auto* byCall = e.createObject("byCall")->addComponent<Counter>();
    auto* byUpdate = e.createObject("byUpdate")->addComponent<Counter>();
    std::vector<std::string> ran;
    // Queued before "second" with the same due time, so it runs first and can destroy the owner of
    // the next call.
    killer->invoke("first", 0.1, [&] {
        ran.push_back("first");
        e.destroy(&byCall->object());
    });
    byCall->invoke("second", 0.1, [&] { ran.push_back("second"); });
    byUpdate->invoke("third", 0.1, [&] { ran.push_back("third"); });
    Ref<Counter> byUpdateRef = byUpdate->refAs<Counter>();
    killer->onUpdate = [&] {
        // Destroys the owner in the frame that reaches 0.1, with a small margin for rounding in
        // the summed time. That "third" does not run shows that updates come before the delayed
        // calls of their frame. In later frames get() gives null.
        if (e.time() + 1e-9 >= 0.1) e.destroy(byUpdateRef.get());
    };
    e.step(0.05);
    EXPECT_TRUE(ran.empty());
    e.step(0.05);  // all three fall due in this frame
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    // One more frame shows that the two held-back calls were dropped and not merely put off.
    e.step(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(e.pendingInvokeCount(), 0u);
}

TEST(Lifetime, MemberDelayedCallsRunOnTimeAndNeverAfterTheirComponent) {
    Engine e;
    Object* o = e.createObject("a");
    auto* w = o->addComponent<Waiter>();
    e.step(0.01);
    // awake() doubles as the scheduled base method, so the count it already has is the baseline.
    const int awakes = w->awakes;
    w->scheduleRing(0.5);
    w->scheduleCount(0.5);
    // The calls were queued at 0.01 and fall due at 0.51: the time is 0.41 after this advance and
    // 0.61 after the next.
    e.advance(0.4);
    EXPECT_EQ(w->rings, 0);
    e.advance(0.2);
    EXPECT_EQ(w->rings, 1);
    EXPECT_EQ(w->awakes, awakes + 1);

    // A method of another class is refused with an error line.
    {
        LogCapture capture;
        // The call compiles for any component's method, so the mismatch is found at run time and
        // nothing is queued.
        w->invoke(&Stranger::wave, 0.1);
        EXPECT_EQ(capture.errorCount(), 1);
        EXPECT_EQ(e.pendingInvokeCount(), 0u);
    }
    w->scheduleRing(1.0);
    e.advance(0.5);
    e.destroy(o);
    e.advance(1.0);  // the component has gone: the call is dropped, nothing is read
    EXPECT_EQ(e.pendingInvokeCount(), 0u);
}

TEST(Lifetime, DelayedCallsRunInDueOrderAndZeroDelayQueuedDuringDrainWaits) {
    Engine e;
    auto* c = e.createObject("a")->addComponent<Counter>();
    std::vector<std::string> order;
    // Queued in reverse of their due times, so the order below cannot come from the order of
    // queuing.
    c->invoke("b", 0.2, [&] { order.push_back("b"); });
    c->invoke("a", 0.1, [&] {
        order.push_back("a");
        c->invoke("c", 0.0, [&] { order.push_back("c"); });
    });
    e.step(0.25);  // both due in this frame: earliest first; "c" waits for the next frame
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    e.step(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Lifetime, ExceptionInAScriptBecomesOneErrorLineAndTheFrameGoesOn) {
    Engine e;
    LogCapture log;
    // Created before "good", so its exception comes first in the frame and would cut off the other
    // update if it escaped.
    e.createObject("bad")->addComponent<Thrower>();
    auto* good = e.createObject("good")->addComponent<Counter>();
    e.step(0.1);
    e.step(0.1);
    EXPECT_EQ(good->updates, 2);
    // One error for each step: the throwing component stays in use and is called again in the next
    // frame.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.contains("boom"));
}

TEST(Lifetime, InactiveObjectsGetNoUpdatesAndAreNotFound) {
    Engine e;
    Object* parent = e.createObject("parent");
    Object* child = e.createObject("child", parent);
    child->setTag("tg_x");
    auto* c = child->addComponent<Counter>();
    EXPECT_EQ(e.find("child"), child);
    EXPECT_EQ(e.findWithTag("tg_x"), child);
    parent->setActive(false);
    // Switching off the parent leaves the child's own flag alone; only its state in the hierarchy
    // changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(e.find("child"), nullptr);
    EXPECT_TRUE(e.findAllWithTag("tg_x").empty());
    e.step(0.1);
    EXPECT_EQ(c->updates, 0);
    parent->setActive(true);
    e.step(0.1);
    // start() was held back during the inactive frame and runs in the first active one, before
    // that frame's update.
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 1);
}

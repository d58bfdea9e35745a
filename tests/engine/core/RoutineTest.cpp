/*
 * Runs coroutines on components and follows them through a trace of text entries. The engine
 * resumes them as game time or frames pass, so each test starts a routine, steps the engine and
 * compares the trace. A routine ends by finishing, by throwing, or when its owner is destroyed or
 * deactivated.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Script : Component {
    std::vector<std::string> trace;
    Routine ticker(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("tick" + std::to_string(i) + "@" + std::to_string(engine().time()));
            co_await seconds(1);
        }
        trace.push_back("done");
    }
    Routine child() {
        trace.push_back("child-start");
        co_await nextFrame();
        trace.push_back("child-end");
    }
    Routine parent() {
        trace.push_back("parent-start");
        // Waits until the child has finished, so "parent-end" cannot come before "child-end".
        co_await child();
        trace.push_back("parent-end");
        co_await endOfFrame();
        trace.push_back("eof");
    }
    Routine failing() {
        co_await nextFrame();
        throw std::runtime_error("routine failed");
    }
};

}  // namespace

TEST(Routines, WaitSecondsOnGameTime) {
    Engine e;
    auto* s = e.createObject("s")->addComponent<Script>();
    s->startRoutine(s->ticker(3));
    EXPECT_EQ(s->trace.size(), 1u);  // runs at once up to the first wait
    e.advance(0.9);
    EXPECT_EQ(s->trace.size(), 1u);
    e.advance(0.2);
    // At 1.1 s only the second tick is due; the third comes at 2 s and "done" at 3 s.
    EXPECT_EQ(s->trace.size(), 2u);
    e.advance(5);
    EXPECT_EQ(s->trace.back(), "done");
    EXPECT_EQ(e.routineCount(), 0u);
}

TEST(Routines, ChildRoutinesAndEndOfFrame) {
    Engine e;
    auto* s = e.createObject("s")->addComponent<Script>();
    s->startRoutine(s->parent());
    EXPECT_EQ(s->trace, (std::vector<std::string>{"parent-start", "child-start"}));
    e.step(0.01);
    // One step is enough: the child's end resumes the parent in the same frame, and the
    // end-of-frame wait is met before step returns.
    EXPECT_EQ(s->trace, (std::vector<std::string>{"parent-start", "child-start", "child-end",
                                                  "parent-end", "eof"}));
}

TEST(Routines, StopWhenOwnerIsDestroyedOrDeactivated) {
    Engine e;
    Object* a = e.createObject("a");
    auto* sa = a->addComponent<Script>();
    Object* b = e.createObject("b");
    auto* sb = b->addComponent<Script>();
    sa->startRoutine(sa->ticker(5));
    sb->startRoutine(sb->ticker(5));
    e.advance(1.05);
    EXPECT_EQ(sa->trace.size(), 2u);
    b->setActive(false);
    e.destroy(a);
    e.advance(3);
    // Only sb can be read here, because sa went with its object.
    EXPECT_EQ(sb->trace.size(), 2u);
    EXPECT_EQ(e.routineCount(), 0u);
    b->setActive(true);  // stopped for good, not paused
    e.advance(3);
    EXPECT_EQ(sb->trace.size(), 2u);

    LogCapture log;
    b->setActive(false);
    // An inactive object cannot start a routine: the answer is id 0 and an error line.
    EXPECT_EQ(sb->startRoutine(sb->ticker(1)), 0u);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(Routines, AnExceptionEndsTheRoutineWithOneErrorLine) {
    Engine e;
    LogCapture log;
    auto* s = e.createObject("s")->addComponent<Script>();
    s->startRoutine(s->failing());
    // The throw comes in the first frame; the other two show that the ended routine is not
    // resumed.
    e.stepFrames(3);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("routine failed"));
    EXPECT_EQ(e.routineCount(), 0u);
}

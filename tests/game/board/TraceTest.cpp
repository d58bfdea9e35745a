// The rules of a trace as a plain model: which cell follows, one use per cell, ten cells at
// most, touch and pen input with the two frame counters, and the counters' storage.
#include "game/board/Trace.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/state/Globals.h"

namespace game::board {
namespace {

using Step = Trace::Step;
using Kind = Trace::InputKind;

// The neighbours of the 3-4-5-4-3 board, as the shared state's table gives them.
const Trace::Neighbours& board() {
    static const Trace::Neighbours n = [] {
        Globals.initialize();
        return Globals.possiblePaths;
    }();
    return n;
}

TEST(Trace, CellsFollowOnlyNeighboursOnceEachAndTenAtMost) {
    struct Case {
        std::vector<int> before;
        int next;
        bool lastGone;
        Step step;
    };
    const Case cases[] = {
        {{}, 19, false, Step::Added},  // the first cell may be any cell
        {{1}, 2, false, Step::Added},  // 2, 4 and 5 touch cell 1
        {{1}, 4, false, Step::Added},
        {{1}, 5, false, Step::Added},
        {{1}, 3, false, Step::Refused},  // 3 and 6 do not
        {{1}, 6, false, Step::Refused},
        {{1}, 19, true, Step::Added},          // after a cell that has gone, any cell
        {{8, 9, 10}, 10, false, Step::Again},  // back onto the last cell
        {{8, 9, 10}, 9, false, Step::Again},   // an already traced neighbour
        {{8, 9, 10}, 8, false, Step::Refused},
        {{1, 2, 3, 7, 12, 16, 19, 18, 17}, 13, false, Step::Added},  // the tenth
        {{1, 2, 3, 7, 12, 16, 19, 18, 17, 13}, 14, false, Step::Full},
        {{20}, 1, false, Step::Refused},  // a cell the board has no neighbours for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.size() << " then " << c.next);
        Trace t(board());
        for (int id : c.before) t.extend(id, true);
        ASSERT_EQ(t.cells(), c.before);
        EXPECT_EQ(t.follows(c.next, c.lastGone), c.step != Step::Refused);
        EXPECT_EQ(t.extend(c.next, c.lastGone), c.step);
        std::vector<int> after = c.before;
        if (c.step == Step::Added) after.push_back(c.next);
        EXPECT_EQ(t.cells(), after);
    }
}

TEST(Trace, TouchAndPenPressesFollowTheirCounters) {
    struct Case {
        bool touching;
        int framesAfterTouch;
        Kind kindBefore;
        Step step;
        Kind kind;
        int touchAfter, penAfter;
    };
    const Case cases[] = {
        {true, 500, Kind::TOUCHLESS, Step::Added, Kind::TOUCH, 0, 55},
        {false, 100, Kind::TOUCH, Step::Ignored, Kind::TOUCH, 100, 55},  // 100 frames: too soon
        {false, 101, Kind::TOUCH, Step::Added, Kind::TOUCHLESS, 101, 0},
        {false, 0, Kind::TOUCH, Step::Ignored, Kind::TOUCH, 0, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touching << " " << c.framesAfterTouch);
        int touch = c.framesAfterTouch, pen = 55;
        Kind kind = c.kindBefore;
        Trace t(board(), touch, pen, kind);
        // The cell's effects see the kind already set and the touch counter not yet restarted.
        std::vector<Step> seen;
        const Step s = t.press(10, c.touching, false, [&](Step step) {
            seen.push_back(step);
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(touch, c.framesAfterTouch);
        });
        EXPECT_EQ(s, c.step);
        EXPECT_EQ(seen, c.step == Step::Ignored ? std::vector<Step>{} : std::vector<Step>{s});
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(touch, c.touchAfter);
        EXPECT_EQ(pen, c.penAfter);
        EXPECT_EQ(t.cells(), c.step == Step::Added ? std::vector<int>{10} : std::vector<int>{});
    }
}

TEST(Trace, AReleaseRestartsThePenCounterOnlyForPenInputAndCountersStopAtTheTop) {
    struct Case {
        int framesAfterTouch;
        Kind kind;
        int penAfter;
    };
    for (const Case c : {Case{101, Kind::TOUCHLESS, 0}, Case{100, Kind::TOUCHLESS, 7},
                         Case{500, Kind::TOUCH, 7}}) {
        SCOPED_TRACE(c.framesAfterTouch);
        int touch = c.framesAfterTouch, pen = 7;
        Kind kind = c.kind;
        Trace t(board(), touch, pen, kind);
        t.release();
        EXPECT_EQ(pen, c.penAfter);
        EXPECT_EQ(touch, c.framesAfterTouch);
    }
    int touch = INT_MAX - 1, pen = 3;
    Kind kind = Kind::TOUCH;
    Trace t(board(), touch, pen, kind);
    t.countFrame();
    t.countFrame();
    EXPECT_EQ(touch, INT_MAX);
    EXPECT_EQ(pen, 5);
    t.extend(8);
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(touch, INT_MAX);  // clearing the trace leaves the counters
}

}  // namespace
}  // namespace game::board

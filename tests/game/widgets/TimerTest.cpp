/*
 * Checks the countdown timer: its label, its tick and end callbacks, its sounds and what stops it.
 * Setting a time acts at once, taking off the first second before any frame has passed, and each
 * further second of game time takes off another. The label therefore runs one second ahead and
 * rests on zero for the last second before the end callback. The fixture collects the callbacks of
 * each run in ends and ticks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "game/widgets/TimerController.h"

namespace game::testing {
namespace {

// ends counts the end callbacks and ticks keeps the texts handed to the tick callback, in order.
// Neither is cleared by start, so a test that starts the timer more than once has to allow for
// that.
class TimerTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        timer = createTimer(sceneObject());
        ASSERT_NE(timer, nullptr);
        ASSERT_EQ(eng().find("timerGame"), &timer->object());
    }
    void start(float seconds) {
        timer->setRemainingTime(
            seconds, [this] { ++ends; }, [this](const std::string& s) { ticks.push_back(s); });
    }
    std::string label() const { return timer->timerLabel->text(); }

    TimerController* timer = nullptr;
    int ends = 0;
    std::vector<std::string> ticks;
};

TEST_F(TimerTest, ThreeSecondsTimeline) {
    createSoundManager();
    timer->tickSoundOn();
    // Two tick callbacks arrive inside this call, "3" for the time given and "2" for the first
    // second taken off. Only the second one sounds, so the whole run gives three ticks, for 2, 1
    // and 0.
    start(3);
    EXPECT_EQ(label(), "00:02");
    EXPECT_EQ(ticks, (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(plays("tick"), 1);
    d().advance(1);
    EXPECT_EQ(label(), "00:01");
    d().advance(1);
    EXPECT_EQ(label(), "00:00");
    EXPECT_EQ(ticks, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(plays("tick"), 3);
    // At 2.95 s the label has shown zero for almost a second, yet the end must wait for the full 3
    // s.
    d().advance(0.95);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(plays("end"), 0);
    d().advance(0.05);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(plays("end"), 1);
    EXPECT_EQ(timer->GetRemainingTime(), 0.0f);
    d().advance(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(TimerTest, TwoMinutesTicksOnlyInTheLastTenSeconds) {
    createSoundManager();
    timer->tickSoundOn();
    start(120);
    EXPECT_EQ(label(), "01:59");
    // 119 - 108 = 11 is the last silent second. The next one shows 10 and ticks, and counting 10
    // down to 0 gives 11 ticks in all.
    d().advance(108);
    EXPECT_EQ(label(), "00:11");
    EXPECT_EQ(plays("tick"), 0);
    d().advance(1);
    EXPECT_EQ(label(), "00:10");
    EXPECT_EQ(plays("tick"), 1);
    d().advance(10);
    EXPECT_EQ(label(), "00:00");
    EXPECT_EQ(plays("tick"), 11);
    EXPECT_EQ(ends, 0);
    d().advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(plays("end"), 1);
}

TEST_F(TimerTest, SilentUnlessTickSoundIsOne) {
    createSoundManager();
    // Any value other than 1 has to mean silence, for the end sound as well as the ticks. The end
    // callback still runs.
    timer->tickSound = 2;
    start(3);
    d().advance(3);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(audio().plays().empty());
}

TEST_F(TimerTest, FractionalStart) {
    // 2.5 - 1 = 1.5 is shown as 1, and a second later 0.5 is shown as 0. The end comes after 1 +
    // 0.99 + 0.01 = 2 s, so the half second is not waited for.
    start(2.5f);
    EXPECT_EQ(ticks.front(), "2.5");
    EXPECT_EQ(label(), "00:01");
    d().advance(1);
    EXPECT_EQ(label(), "00:00");
    d().advance(0.99);
    EXPECT_EQ(ends, 0);
    d().advance(0.01);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, RawFormatShowsTheSecondsPart) {
    timer->setRawFormat();
    // 76 - 1 = 75 is 1:15, of which the raw label keeps only 15, while the tick callback gets the
    // full 75. Ten seconds later 65 leaves a 5 without a leading zero.
    start(76);
    EXPECT_EQ(label(), "15");
    EXPECT_EQ(ticks.back(), "75");
    d().advance(10);
    EXPECT_EQ(label(), "5");
}

TEST_F(TimerTest, LabelFormats) {
    struct Case {
        int shown;
        bool raw;
        const char* text;
    };
    // The zero before the minutes is always written when the label is not raw, so ten minutes come
    // out as "010:00" and not "10:00".
    for (const Case& c :
         {Case{125, false, "02:05"}, Case{59, false, "00:59"}, Case{600, false, "010:00"},
          Case{0, false, "00:00"}, Case{61, true, "1"}, Case{0, true, "0"}})
        EXPECT_EQ(TimerController::formatLabel(c.shown, c.raw), c.text) << c.shown;
    EXPECT_EQ(TimerController::floatText(3.0f), "3");
    EXPECT_EQ(TimerController::floatText(0.1f), "0.1");
    EXPECT_EQ(TimerController::floatText(std::nanf("")), "NaN");
}

TEST_F(TimerTest, UpdateRemainingTimeTakesEffectAtTheNextStep) {
    start(120);
    d().advance(5);
    EXPECT_EQ(label(), "01:54");
    // The new time can be read back at once, but the label keeps 01:54 until the next second, when
    // 60 - 1 = 59 is shown.
    timer->updateRemainingTime(60);
    EXPECT_EQ(timer->GetRemainingTime(), 60.0f);
    EXPECT_EQ(label(), "01:54");
    d().advance(1);
    EXPECT_EQ(label(), "00:59");
}

TEST_F(TimerTest, BelowOneEndsAtOnceWithoutTouchingTheLabel) {
    timer->timerLabel->setText("untouched");
    // NaN belongs with the short times although it compares false with every number, so a bare
    // "less than 1" test would let it through.
    for (float t : {0.5f, 0.0f, -3.0f, std::nanf("")}) {
        ends = 0;
        ticks.clear();
        start(t);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(ticks.size(), 1u);
        EXPECT_EQ(label(), "untouched");
    }
}

TEST_F(TimerTest, RemovingOrDeactivatingTheObjectStopsItForGood) {
    start(5);
    d().advance(1);
    engine::destroy(&timer->object());
    d().advance(10);
    EXPECT_EQ(ends, 0);
    // The callbacks were "5", "4" and, after one second, "3". None may follow once the object is
    // gone.
    EXPECT_EQ(ticks.size(), 3u);

    TimerController* other = createTimer(sceneObject(), "other");
    int otherEnds = 0;
    other->setRemainingTime(3, [&] { ++otherEnds; });
    d().advance(1);
    other->object().setActive(false);
    d().advance(5);
    // Switching the object back on must not resume the countdown: the label stays at 00:01 and the
    // end callback never comes.
    other->object().setActive(true);
    d().advance(5);
    EXPECT_EQ(otherEnds, 0);
    EXPECT_EQ(other->timerLabel->text(), "00:01");
}

TEST_F(TimerTest, FollowsTheGameClock) {
    start(3);
    // Frames that take no game time move nothing.
    for (int i = 0; i < 100; ++i) eng().step(0);
    EXPECT_EQ(label(), "00:02");
    // One long frame counts as a whole second, just as many short ones would.
    eng().step(1.0);
    EXPECT_EQ(label(), "00:01");
}

TEST_F(TimerTest, RestartAfterTheEnd) {
    // Exactly 1 is not below one, so this run lasts its full second before it ends, and the same
    // timer can then be started again.
    start(1);
    d().advance(1);
    EXPECT_EQ(ends, 1);
    start(2);
    EXPECT_EQ(label(), "00:01");
    d().advance(2);
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace game::testing

// The reward flights: classic star and coin, the guess-row star, and the best-score label.
#include <cmath>

#include "ClassicFixture.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/classic/CLCoinAnimationController.h"
#include "game/classic/CLStarController.h"
#include "game/classic/starController.h"
#include "game/classic/targetPoibtsController.h"
#include "game/scenes/ClassicTemplates.h"

namespace game::testing {
namespace {

namespace ui = engine::ui;
using engine::Vec3;

// What a probe saw of one flying object.
struct Flight {
    std::vector<Vec3> path;  // world position at each update
    // Runs parallel to path: times[i] is the engine time at which path[i] was taken, and the star
    // test pairs them by index.
    std::vector<double> times;
    Vec3 end;  // world position when destroyed
    Vec3 endScale;
    std::string parent;  // parent's name when destroyed
    // Stays -1 until the object is destroyed, so endTime >= 0 is how the tests tell a finished
    // flight from one still under way.
    double endTime = -1;
};

struct FlightProbe : engine::Component {
    // Shared with the test: a flight still under way when the test ends outlives it.
    std::shared_ptr<Flight> out;
    void update() override {
        out->path.push_back(object().position());
        out->times.push_back(engine().time());
    }
    // The last state has to be copied here, because the object is gone by the time a test reads
    // the record. An object without a parent leaves an empty name.
    void onDestroy() override {
        out->end = object().position();
        out->endScale = object().localScale();
        out->parent = object().parent() ? object().parent()->name() : "";
        out->endTime = engine().time();
    }
};

// Set as local positions under the canvas but compared with world positions at landing, so the
// tests need a canvas that neither shifts nor scales its children.
constexpr Vec3 kCounter{300, 900, 0};
constexpr Vec3 kCoins{-400, 1000, 0};

class RewardAnimationTest : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        engine::Scenes::add("RewardTest", [] {
            engine::Object* canvas = ui::createCanvas();
            engine::Object* points = engine::createObject("Counter", canvas);
            points->setTag("tg_points");
            points->setLocalPosition(kCounter);
            engine::Object* coins = engine::createObject("Coins", canvas);
            coins->setTag("tg_coins");
            coins->setLocalPosition(kCoins);
            engine::Object* cell = engine::createObject("Cell", canvas);
            cell->setLocalPosition({-200, -300, 0});
        });
        ASSERT_TRUE(d().loadScene("RewardTest"));
    }

    // A flying object of component T made at the cell, with a probe.
    template <class T>
    std::shared_ptr<Flight> launch(const char* name) {
        // As a child of Cell with no offset of its own, the object starts at the cell's place,
        // (-200, -300).
        engine::Object* o = engine::createObject(name, eng().find("Cell"));
        ui::rectTransformOf(*o).setSizeDelta({90, 90});
        o->addComponent<T>();
        auto flight = std::make_shared<Flight>();
        o->addComponent<FlightProbe>()->out = flight;
        return flight;
    }

    // Fine steps of game time, so that durations are seen to the millisecond.
    void run(double seconds) {
        // The end time is fixed once, before stepping, so a run overshoots by about one 1 ms step
        // at most; the 0.003 s tolerances on landing times rest on this.
        const double until = eng().time() + seconds;
        while (eng().time() < until) eng().step(0.001);
    }
};

TEST_F(RewardAnimationTest, AStarFromAGridCellLandsOnTheScoreCounterAndIsDestroyed) {
    // The shared generator and the replay get the same seed, so the test can predict the random
    // flight. This holds only while the replay makes the same draws in the same order as the
    // controller.
    engine::Random::shared().seed(99);
    engine::Random replay(99);
    // These two results are not needed, but they must be drawn to bring the replay to the two
    // durations that follow. A draw of 7 there means 0.7 s.
    replay.range(-5, 5);
    replay.range(-5, 5);
    const double first = replay.range(5, 10) / 10.0, second = replay.range(5, 10) / 10.0;

    const double start = eng().time();
    auto f = launch<CLStarController>("Star");
    run(0.1 + first + second + 0.05);
    ASSERT_GE(f->endTime, 0) << "the star was not destroyed";
    const double flightStart = start + 0.1;
    EXPECT_NEAR(f->endTime, flightStart + first + second, 0.003);
    EXPECT_NEAR(f->end.x, kCounter.x, 1e-3);
    EXPECT_NEAR(f->end.y, kCounter.y, 1e-3);
    EXPECT_EQ(f->parent, "Counter");
    EXPECT_NEAR(f->endScale.x, 0.6f, 1e-4);
    EXPECT_EQ(countNamed("Star"), 0);
    // For the first 0.1 s it stays where it was made.
    EXPECT_NEAR(f->path.front().x, -200, 1e-3);
    // The in-flash ease warps the whole flight (quad-in with one flash), so the first move
    // ends at this moment; from then on the star is within 0.05 of the counter on each axis.
    const double total = first + second;
    // With quad-in, progress is the square of elapsed/total, so the first move ends when that
    // square reaches first/total. For two moves of 0.5 s, that is 1.0 * sqrt(0.5), about 0.707 s
    // into the flight instead of 0.5 s.
    const double firstStop = flightStart + total * std::sqrt(first / total);
    int near = 0, far = 0;
    for (std::size_t i = 0; i < f->path.size(); ++i) {
        const Vec3 p = f->path[i];
        const bool close =
            std::abs(p.x - kCounter.x) <= 0.0501f && std::abs(p.y - kCounter.y) <= 0.0501f;
        // Samples around the computed moment, from 0.05 s before to 0.002 s after, are judged by
        // neither branch, as the star is then just arriving.
        if (f->times[i] > firstStop + 0.002) {
            EXPECT_TRUE(close) << "at " << f->times[i] << ": " << p.x << ", " << p.y;
            ++near;
        } else if (f->times[i] < firstStop - 0.05 && f->times[i] > flightStart + 0.01) {
            EXPECT_FALSE(close);
            ++far;
        }
    }
    // Without these counts the loop would also pass if no sample fell into one of the two windows.
    EXPECT_GT(near, 100);
    EXPECT_GT(far, 100);
}

TEST_F(RewardAnimationTest, TwoCoinsTakeIndependentRandomFlights) {
    engine::Random::shared().seed(7);
    engine::Random replay(7);
    double total[2];
    // Each coin takes four draws, and the first coin's four come before the second's. Durations
    // are in hundredths: draws of 50 and 99 give 0.5 + 0.99 = 1.49 s.
    for (double& t : total) {
        replay.range(-5, 5);
        replay.range(-5, 5);
        t = replay.range(50, 100) / 100.0;
        t += replay.range(50, 100) / 100.0;
        EXPECT_GE(t, 1.0);
        EXPECT_LT(t, 1.99);
    }
    const double start = eng().time();
    auto f1 = launch<CLCoinAnimationController>("Coin");
    auto f2 = launch<CLCoinAnimationController>("Coin");
    // Covers the longest case: 0.1 s of waiting plus less than 1.99 s of flight.
    run(2.2);
    for (auto [f, t] : {std::pair{f1, total[0]}, std::pair{f2, total[1]}}) {
        ASSERT_GE(f->endTime, 0);
        EXPECT_NEAR(f->endTime, start + 0.1 + t, 0.003);
        EXPECT_NEAR(f->end.x, kCoins.x, 1e-3);
        EXPECT_NEAR(f->end.y, kCoins.y, 1e-3);
        EXPECT_EQ(f->parent, "Coins");
    }
}

TEST_F(RewardAnimationTest, StarsSpinWhileTheyFly) {
    // The returned record can be dropped, since the probe holds its own share of it.
    launch<CLStarController>("Star");
    engine::Object* star = eng().find("Star");
    d().step(10);
    EXPECT_NEAR(star->localEulerAngles().z, 30.0f, 1e-3);
}

TEST_F(RewardAnimationTest, AFlightWithoutACounterEndsAtOnce) {
    eng().destroy(eng().find("Counter"));
    d().step();
    auto f = launch<CLStarController>("Star");
    // Far less than the 1.1 s that the shortest normal flight needs, so an end by now means that
    // no flight took place.
    d().advance(0.2);
    EXPECT_GE(f->endTime, 0);
}

TEST_F(RewardAnimationTest, TheGuessRowStarFliesFromTheGuessRowOrFromWhereItIsPlaced) {
    // The order matters: the second pass destroys the Guess object that the first one created.
    for (bool withGuess : {true, false}) {
        SCOPED_TRACE(withGuess ? "from the guess row" : "without a guess row");
        if (withGuess) {
            engine::Object* guess = engine::createObject("Guess", eng().roots().front().get());
            guess->setLocalPosition({-100, -500, 0});
        } else {
            eng().destroy(eng().find("Guess"));
            d().step();
        }
        auto flight = std::make_shared<Flight>();
        Flight& f = *flight;
        engine::Object* star = engine::createObject("GuessStar");
        star->setLocalPosition({10, 20, 0});  // its place in the template
        star->addComponent<starController>();
        star->addComponent<FlightProbe>()->out = flight;
        run(1.6);
        ASSERT_GE(f.endTime, 0);
        ASSERT_FALSE(f.path.empty());
        // Without a guess row the star's own place counts as an offset from the counter: (300 +
        // 10, 900 + 20) = (310, 920).
        const Vec3 from = withGuess ? Vec3{-100, -500, 0} : kCounter + Vec3{10, 20, 0};
        EXPECT_NEAR(f.path.front().x, from.x, 1.0);
        EXPECT_NEAR(f.path.front().y, from.y, 1.0);
        EXPECT_NEAR(f.end.x, kCounter.x, 1e-3);
        EXPECT_NEAR(f.end.y, kCounter.y, 1e-3);
        EXPECT_NEAR(f.endScale.x, 0.0f, 1e-4);
        EXPECT_EQ(f.parent, "Counter");
    }
}

TEST_F(RewardAnimationTest, TheBestScoreLabel) {
    struct Case {
        int point;
        const char* label;
        const char* name;
        const char* score;
    };
    Globals.targetPlayer = "ayla";
    // A point of -1 stands for no best score: the player's name is then not shown although
    // targetPlayer is set. 0 is a real score and is shown as such.
    for (const Case c : {Case{-1, "New", "Board", ""}, Case{0, "Best score", "ayla", "0"},
                         Case{1234, "Best score", "ayla", "1234"}}) {
        SCOPED_TRACE(c.point);
        Globals.targetPoint = c.point;
        engine::Object* o = engine::createObject("Best");
        auto* ctl = o->addComponent<targetPoibtsController>();
        ui::Text* texts[3];
        for (int i = 0; i < 3; ++i)
            texts[i] = engine::createObject("T", o)->addComponent<ui::Text>();
        ctl->label = texts[0]->refAs<ui::Text>();
        ctl->score = texts[1]->refAs<ui::Text>();
        ctl->playerame = texts[2]->refAs<ui::Text>();
        d().step();
        EXPECT_EQ(texts[0]->text(), c.label);
        EXPECT_EQ(texts[2]->text(), c.name);
        // Label and name are checked after one step, but the score text is given a further 1.05 s
        // to reach its final value.
        d().advance(1.05);
        EXPECT_EQ(texts[1]->text(), c.score);
        eng().destroy(o);
    }
}

}  // namespace
}  // namespace game::testing

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine::tween;

namespace {

const char* kReferenceFile = LEXITORN_TEST_DATA_DIR "/easing/penner_stween.json";

std::vector<Ease> allEases() {
    std::vector<Ease> out;
    for (int i = 0; i < kEaseCount; ++i) out.push_back(static_cast<Ease>(i));
    return out;
}

bool isFlash(Ease e) {
    return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash;
}

}  // namespace

// Every Penner curve against third-party reference values (keys such as "sine.inOut" are
// looked up by name, so the name lookup is checked along the way).
TEST(Ease, PennerCurvesMatchTheReferenceValues) {
    std::ifstream in(kReferenceFile);
    ASSERT_TRUE(in) << "missing " << kReferenceFile;
    const auto doc = nlohmann::json::parse(in);
    const auto& curves = doc.at("curves");
    ASSERT_EQ(curves.size(), 31u);
    int checked = 0;
    for (const auto& [name, points] : curves.items()) {
        const auto ease = easeFromName(name);
        ASSERT_TRUE(ease.has_value()) << name;
        for (const auto& pt : points) {
            const double t = pt.at(0).get<double>(), want = pt.at(1).get<double>();
            EXPECT_NEAR(evaluate(*ease, t), want, 1e-12) << name << " at " << t;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 155);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : allEases()) {
        EXPECT_EQ(evaluate(e, 0.0), 0.0) << easeName(e);
        EXPECT_EQ(evaluate(e, 1.0), 1.0) << easeName(e);
        // Outside [0, 1] the time is clamped.
        EXPECT_EQ(evaluate(e, -0.5), 0.0) << easeName(e);
        EXPECT_EQ(evaluate(e, 1.5), 1.0) << easeName(e);
        EXPECT_EQ(evaluate(e, std::nan("")), 0.0) << easeName(e);
    }
}

// Running tweens take the in-place form: on [0, 1] it gives the same values, bit for bit,
// ends included.
TEST(Ease, TheInPlaceFormMatchesTheCurvesOnTheUnitInterval) {
    std::vector<double> times = {0.0, 1e-300, 1e-9, 1 - 1e-12, 1.0};
    for (int i = 1; i < 100; ++i) times.push_back(i / 100.0);
    for (Ease e : allEases())
        for (double t : times)
            EXPECT_EQ(evaluateWithin(e, t, defaultParams(e)), evaluate(e, t, defaultParams(e)))
                << easeName(e) << " at " << t;
}

TEST(Ease, NamesRoundTripAndCommonSpellingsResolve) {
    for (Ease e : allEases()) {
        ASSERT_FALSE(easeName(e).empty());
        EXPECT_EQ(easeFromName(easeName(e)), e) << easeName(e);
    }
    struct Case {
        const char* name;
        std::optional<Ease> want;
    } cases[] = {
        {"OutQuad", Ease::OutQuad},
        {"out-quad", Ease::OutQuad},
        {"easeOutQuad", Ease::OutQuad},
        {"quad.out", Ease::OutQuad},
        {"in_out_sine", Ease::InOutSine},
        {"INOUTSINE", Ease::InOutSine},
        {"InFlash", Ease::InFlash},
        {"linear", Ease::Linear},
        {"bounce.inOut", Ease::InOutBounce},
        {"wobble", std::nullopt},
        {"", std::nullopt},
        {"ease", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(easeFromName(c.name), c.want) << c.name;
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(Ease, ParametersChangeBackAndElastic) {
    // Back with no overshoot is a plain cubic.
    for (double t : {0.2, 0.5, 0.8}) {
        EXPECT_NEAR(evaluate(Ease::InBack, t, {0, 0}), t * t * t, 1e-12);
        EXPECT_NEAR(evaluate(Ease::OutBack, t, {0, 0}), evaluate(Ease::OutCubic, t), 1e-12);
    }
    // A bigger overshoot dips further below the start.
    EXPECT_LT(evaluate(Ease::InBack, 0.3, {3, 0}), evaluate(Ease::InBack, 0.3));
    // Elastic: an amplitude below 1 counts as 1; a longer period changes the wave.
    EXPECT_EQ(evaluate(Ease::OutElastic, 0.3, {0.2, 0}), evaluate(Ease::OutElastic, 0.3));
    EXPECT_NE(evaluate(Ease::OutElastic, 0.3, {1, 0.6}), evaluate(Ease::OutElastic, 0.3));
}

TEST(Ease, FlashWithDefaultsIsItsBaseCurve) {
    struct Case {
        Ease flash, base;
    } cases[] = {{Ease::Flash, Ease::Linear},
                 {Ease::InFlash, Ease::InQuad},
                 {Ease::OutFlash, Ease::OutQuad},
                 {Ease::InOutFlash, Ease::InOutQuad}};
    for (const auto& c : cases)
        for (double t : {0.1, 0.25, 0.5, 0.75, 0.9})
            EXPECT_NEAR(evaluate(c.flash, t), evaluate(c.base, t), 1e-12) << easeName(c.flash);
}

TEST(Ease, FlashCountDecidesWhereItEnds) {
    struct Case {
        double count, period;
        double at025, at05, at1;
    } cases[] = {
        {2, 0, 0.5, 1.0, 0.0},    // there and back
        {3, 0, 0.75, 0.5, 1.0},   // there, back, there
        {4, 0, 1.0, 0.0, 0.0},    // 0.25 is the top of the first flash
        {2.9, 0, 0.5, 1.0, 0.0},  // truncated to 2
        {0, 0, 0.25, 0.5, 1.0},   // at least one flash
    };
    for (const auto& c : cases) {
        const EaseParams p{c.count, c.period};
        EXPECT_NEAR(evaluate(Ease::Flash, 0.25, p), c.at025, 1e-12) << c.count;
        EXPECT_NEAR(evaluate(Ease::Flash, 0.5, p), c.at05, 1e-12) << c.count;
        EXPECT_EQ(evaluate(Ease::Flash, 1.0, p), c.at1) << c.count;
        EXPECT_EQ(evaluate(Ease::Flash, 0.0, p), 0.0) << c.count;
    }
}

TEST(Ease, FlashPowerWeakensOrStrengthensFlashesAndKeepsTheEnds) {
    for (double power : {-1.0, -0.5, 0.5, 1.0, 7.0 /* clamped to 1 */}) {
        for (double count : {1.0, 2.0, 3.0}) {
            const EaseParams p{count, power};
            const double endValue = std::fmod(count, 2.0) == 1.0 ? 1.0 : 0.0;
            for (Ease e : {Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
                EXPECT_EQ(evaluate(e, 0.0, p), 0.0);
                EXPECT_NEAR(evaluate(e, 1.0, p), endValue, 1e-12);
                // Continuous: no jump away from the start, and values stay between the ends.
                EXPECT_LT(evaluate(e, 1e-6, p), 1e-3) << easeName(e) << " " << power;
                for (double t = 0; t <= 1.0; t += 0.01) {
                    const double v = evaluate(e, t, p);
                    EXPECT_GE(v, 0.0);
                    EXPECT_LE(v, 1.0);
                }
            }
        }
    }
    // Three flashes: with a positive power the second (backward) flash does not return all
    // the way to the start, with a negative one the first does not reach the end.
    EXPECT_GT(evaluate(Ease::Flash, 2.0 / 3, {3, 0.5}), 0.0);
    EXPECT_LT(evaluate(Ease::Flash, 1.0 / 3, {3, -0.5}), 1.0);
    EXPECT_NEAR(evaluate(Ease::Flash, 1.0 / 3, {3, 0}), 1.0, 1e-12);
}

TEST(Ease, NonFlashCurvesAreMonotonicWhereTheyShouldBe) {
    for (Ease e : allEases()) {
        if (isFlash(e)) continue;
        const std::string name(easeName(e));
        if (name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos ||
            name.find("Bounce") != std::string::npos)
            continue;
        double prev = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = evaluate(e, i / 100.0);
            EXPECT_GE(v, prev) << name << " at " << i;
            prev = v;
        }
    }
}

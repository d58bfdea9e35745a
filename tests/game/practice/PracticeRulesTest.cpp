// The rules of a practice game without scenes: who wins, when it ends, and what the player
// is told, per flavour.
#include <gtest/gtest.h>

#include "game/practice/PracticeRules.h"
#include "game/state/Globals.h"

namespace game::practice {
namespace {

// PracticeRules::fromGlobals() reads the shared Globals object, which these tests change, so it is
// reset on both sides of each test. Without that, a mode, score or time set in one test would
// carry over into the next one run in the same process.
class PracticeRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals.resetForTests(); }
    void TearDown() override { Globals.resetForTests(); }
};

TEST_F(PracticeRulesTest, SuccessNeedsTheScoreAndForTheLearnerTheKeyword) {
    struct Case {
        Flavour flavour;
        int score;
        bool keyword;
        bool won;
    };
    // Scores sit on both sides of each minimum, which is inclusive: solo loses at 249 and wins at
    // 250, the learner loses at 99 and wins at 100. The keyword makes no difference to solo, while
    // a learner with 400 points but no keyword still loses.
    const Case cases[] = {
        {Flavour::Solo, 249, true, false},     {Flavour::Solo, 250, false, true},
        {Flavour::Solo, 900, true, true},      {Flavour::Solo, 0, false, false},
        {Flavour::Learner, 100, true, true},   {Flavour::Learner, 99, true, false},
        {Flavour::Learner, 400, false, false}, {Flavour::Learner, 0, false, false},
    };
    for (const Case& c : cases) {
        // The second argument is the minimum score, so each row is judged against its own
        // flavour's limit.
        const PracticeRules rules(c.flavour, c.flavour == Flavour::Solo ? 250 : 100, 300);
        EXPECT_EQ(rules.success(c.score, c.keyword), c.won)
            << (c.flavour == Flavour::Solo ? "solo " : "learner ") << c.score << " " << c.keyword;
    }
}

// Either condition is enough on its own. The score is not an input, so reaching the minimum does
// not end a game.
TEST_F(PracticeRulesTest, TheGameEndsWhenTheTimeIsUpOrEveryWordIsFound) {
    EXPECT_FALSE(PracticeRules::ended(false, false));
    EXPECT_TRUE(PracticeRules::ended(true, false));
    EXPECT_TRUE(PracticeRules::ended(false, true));
    EXPECT_TRUE(PracticeRules::ended(true, true));
}

TEST_F(PracticeRulesTest, TheFlavourAndItsRulesComeFromTheSharedState) {
    // The three values differ, so a minimum taken from the wrong flavour, or mixed up with the
    // time, fails the test.
    Globals.minSoloScore = 40;
    Globals.minLearnerScore = 20;
    Globals.soloTime = 90;
    Globals.gameMode = Globals::GAMEMODES::SOLO;
    PracticeRules solo = PracticeRules::fromGlobals();
    EXPECT_EQ(solo.flavour(), Flavour::Solo);
    EXPECT_EQ(solo.minScore(), 40);
    EXPECT_EQ(solo.seconds(), 90);

    Globals.gameMode = Globals::GAMEMODES::LEARNER;
    PracticeRules learner = PracticeRules::fromGlobals();
    EXPECT_TRUE(learner.learner());
    EXPECT_EQ(learner.minScore(), 20);

    // A contest mode left over is played as solo; a negative time as no time at all.
    Globals.gameMode = Globals::GAMEMODES::MULTI;
    // The mode is still MULTI here, so both checks below build their rules from the same leftover
    // state.
    Globals.soloTime = -5;
    EXPECT_EQ(PracticeRules::fromGlobals().flavour(), Flavour::Solo);
    EXPECT_EQ(PracticeRules::fromGlobals().seconds(), 0);
}

TEST_F(PracticeRulesTest, EachFlavourSaysItsOwnTexts) {
    const PracticeRules solo(Flavour::Solo, 250, 300), learner(Flavour::Learner, 100, 300);

    // The points in str2 match the minimum passed to the constructor, 250 or 100. Padding and line
    // breaks are compared exactly.
    const OpeningTexts s = solo.openingTexts();
    EXPECT_EQ(s.str, "Solo Mode:          \n");
    EXPECT_EQ(s.str2, "\nScore at least 250 points\n");
    EXPECT_EQ(s.str3, "\n");
    EXPECT_EQ(s.button, "OK");
    const OpeningTexts l = learner.openingTexts();
    EXPECT_EQ(l.str, "Student Mode:\n");
    EXPECT_EQ(l.str2, "Selected basic keywords only. \n\nScore at least 100 points\n");
    EXPECT_EQ(l.str3, "\n");

    // The learner's text names the keyword, not the points, although winning takes both.
    EXPECT_EQ(solo.notYetText(), "Score at least 250 points to see the results!");
    EXPECT_EQ(learner.notYetText(), "Find the longest keyword to see the results!");
    EXPECT_EQ(solo.startEvent(), "soloStart");
    EXPECT_EQ(solo.endEvent(), "soloEnd");
    EXPECT_EQ(learner.startEvent(), "studentStart");
    EXPECT_EQ(learner.endEvent(), "studentEnd");
    EXPECT_EQ(PracticeRules::resultText(true), " Great! Level Complete ");
    EXPECT_EQ(PracticeRules::resultText(false), "Time is Up. Level Failed! ");
    // Whether the results open depends on the win alone, for both flavours.
    EXPECT_TRUE(PracticeRules::resultsOpen(true));
    EXPECT_FALSE(PracticeRules::resultsOpen(false));
}

}  // namespace
}  // namespace game::practice

// The steps of the guided first game without scenes: the words in order with their paths,
// the turn of the board, the final choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/Globals.h"
#include "game/tutorial/TutorialSteps.h"

namespace game::tutorial {
namespace {

class TutorialStepsTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals.resetForTests(); }
    void TearDown() override { Globals.resetForTests(); }
};

TEST_F(TutorialStepsTest, WordsInOrderThenTheTurnThenTheChoice) {
    TutorialSteps steps({"HOUSE", "USE"}, {{8, 9, 10, 11, 12}, {10, 11, 12}});
    ASSERT_EQ(steps.phase(), Phase::Word);
    EXPECT_EQ(steps.message(), "Slide your finger over the letters to write the word: HOUSE");
    EXPECT_EQ(steps.expectedPath(), (std::vector<int>{8, 9, 10, 11, 12}));

    // Only the word asked for moves on: a later word, another board word, a turn.
    EXPECT_FALSE(steps.offer("USE"));
    EXPECT_FALSE(steps.offer("HOUSES"));
    EXPECT_FALSE(steps.offer(""));
    steps.turned();
    EXPECT_EQ(steps.wordIndex(), 0u);
    EXPECT_EQ(steps.expectedWord(), "HOUSE");

    EXPECT_TRUE(steps.offer("HOUSE"));
    EXPECT_EQ(steps.message(), "Now find the word: USE");
    EXPECT_EQ(steps.expectedPath(), (std::vector<int>{10, 11, 12}));
    EXPECT_FALSE(steps.offer("HOUSE"));  // already done
    EXPECT_TRUE(steps.offer("USE"));

    ASSERT_EQ(steps.phase(), Phase::Twist);
    EXPECT_EQ(steps.message(),
              "Awesome!\n Now Press Rotate Button for a different view of the game board");
    EXPECT_EQ(steps.expectedWord(), "");
    EXPECT_TRUE(steps.expectedPath().empty());
    EXPECT_FALSE(steps.offer("USE"));

    steps.turned();
    ASSERT_EQ(steps.phase(), Phase::Final);
    EXPECT_EQ(steps.message(),
              "Great! You got it!\n\nReady to compete with other players?\n Play fast and find "
              "long words to win the game.");
    EXPECT_EQ(TutorialSteps::finalButtons(),
              (std::vector<std::string>{"Go to Competition", "Practice with Solo Mode >>"}));
    steps.turned();
    EXPECT_EQ(steps.phase(), Phase::Final);
}

TEST_F(TutorialStepsTest, ShortListsNeverReachPastTheirEnds) {
    // No words: the turn comes at once.
    TutorialSteps none({}, {});
    EXPECT_EQ(none.phase(), Phase::Twist);
    EXPECT_FALSE(none.offer("ANY"));

    // A word without a path is asked for with nothing to show.
    TutorialSteps pathless({"HOUSE", "USE"}, {{8, 9, 10, 11, 12}});
    EXPECT_TRUE(pathless.offer("HOUSE"));
    EXPECT_EQ(pathless.expectedWord(), "USE");
    EXPECT_TRUE(pathless.expectedPath().empty());
    EXPECT_TRUE(pathless.offer("USE"));
    EXPECT_EQ(pathless.phase(), Phase::Twist);
}

}  // namespace
}  // namespace game::tutorial

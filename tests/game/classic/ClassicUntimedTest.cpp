// Scene tests of the untimed classic level ("ClassicGameUntimed").
#include "ClassicFixture.h"

namespace game::testing {
namespace {

class ClassicUntimedTest : public ClassicTest {};

TEST_F(ClassicUntimedTest, NoCountdownNoRoundAndThePerLevelHint) {
    Globals.CLremainingHintCount = 0;
    play("ClassicGameUntimed");
    ASSERT_NE(untimed(), nullptr);
    EXPECT_EQ(eng().find("timerGame"), nullptr);
    EXPECT_EQ(eng().find("RoundText"), nullptr);
    EXPECT_EQ(eng().find("TopInfo"), nullptr);
    EXPECT_EQ(untimed()->remainingHintCount, 1);
    EXPECT_EQ(textOf("HintCount"), "1");
    EXPECT_TRUE(buttonNamed("HintButton")->interactable());
    EXPECT_EQ(Globals.CLremainingHintCount, 0);  // the shared count is not touched
    EXPECT_EQ(Globals.CLcurrentLevel, 1);
    EXPECT_FLOAT_EQ(slider(), 0.05f);
    // The level cannot be lost: a long wait changes nothing.
    d().advance(200);
    EXPECT_EQ(eng().sceneName(), "ClassicGameUntimed");
}

TEST_F(ClassicUntimedTest, AHintIsSpentOnlyWhenItUncoversACell) {
    play("ClassicGameUntimed");
    submit("CAT");
    submit("DOG");
    // Three cells of GOAT are left; one hint opens the first.
    audio().clear();
    ASSERT_TRUE(buttonNamed("HintButton")->click());
    EXPECT_EQ(plays("hint"), 1);
    EXPECT_TRUE(cell(16)->isLetterRevealed());
    EXPECT_FALSE(cell(17)->isLetterRevealed());
    EXPECT_EQ(untimed()->remainingHintCount, 0);
    EXPECT_EQ(textOf("HintCount"), "0");
    EXPECT_FALSE(buttonNamed("HintButton")->interactable());
}

TEST_F(ClassicUntimedTest, AHintWithNothingToUncoverChangesNothing) {
    auto level = fixtureLevel();
    level.classic_targetwords = {target("CAT", {0, 1, 2}), target("ACT", {1, 0, 2})};
    level.classic_boardletters = grid({"CAT-----"});
    useGame({level});
    play("ClassicGameUntimed");
    // Uncover every cell of the unfound targets with the slider, without finding them.
    untimed()->HintClicked();  // spends the one hint on cell 0
    EXPECT_EQ(untimed()->remainingHintCount, 0);
    untimed()->remainingHintCount = 1;
    buttonNamed("HintButton")->setInteractable(true);
    gridScript()->revealFirst(Globals.classic_targetwords[0].indexes);
    gridScript()->revealFirst(Globals.classic_targetwords[0].indexes);
    const int open = revealedCells();
    untimed()->HintClicked();
    EXPECT_EQ(untimed()->remainingHintCount, 1);
    EXPECT_TRUE(buttonNamed("HintButton")->interactable());
    EXPECT_EQ(revealedCells(), open);
}

TEST_F(ClassicUntimedTest, WinningAnyLevelLeadsToTheUntimedEndScreen) {
    Globals.CLcurrentLevel = 2;  // the last level of three
    play("ClassicGameUntimed");
    for (const char* w : {"CAT", "DOG", "GOAT"}) submit(w);
    EXPECT_TRUE(Globals.ClLevelSuccess);
    EXPECT_EQ(Globals.CLremTime, 0);
    d().advance(1.9);
    EXPECT_EQ(eng().sceneName(), "ClassicGameUntimed");
    d().advance(0.2);
    EXPECT_EQ(eng().sceneName(), "ClassicLevelEndUntimed");
}

}  // namespace
}  // namespace game::testing

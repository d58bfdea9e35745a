// Level data that does not fit the scene is not played: one error line, back to "StartNew",
// no access past an end.
#include <functional>

#include "ClassicFixture.h"

namespace game::testing {
namespace {

class ClassicMendTest : public ClassicTest {};

TEST_F(ClassicMendTest, ALevelThatDoesNotFitGoesBackToTheStart) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int levelAfter;  // CLcurrentLevel once the level was left
    };
    const Case cases[] = {
        {"level index past the end", [] { Globals.CLcurrentLevel = 3; }, 3},
        {"no game at all", [] { Globals.classicGames.reset(); }, 0},
        {"fewer rack letters than keys",
         [this] {
             auto l = fixtureLevel();
             l.classic_keyword = "CAT";
             useGame({l});
         },
         1},
        {"no rack letters",
         [this] {
             auto l = fixtureLevel();
             l.classic_keyword.reset();
             useGame({l});
         },
         1},
        {"grid shorter than 48 cells",
         [this] {
             auto l = fixtureLevel();
             l.classic_boardletters.resize(40);
             useGame({l});
         },
         0},
        {"target cell past the grid",
         [this] {
             auto l = fixtureLevel();
             l.classic_targetwords.push_back(target("COG", {0, 9, 48}));
             useGame({l});
         },
         0},
        {"negative target cell",
         [this] {
             auto l = fixtureLevel();
             l.classic_targetwords.push_back(target("COG", {-1, 9, 10}));
             useGame({l});
         },
         0},
        {"target cell that is not a number",
         [this] {
             auto l = fixtureLevel();
             l.classic_targetwords[0].indexes[1] = "x";
             useGame({l});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useGame({fixtureLevel(), fixtureLevel(), fixtureLevel()});
        c.setUp();
        log().clear();
        ASSERT_TRUE(d().loadScene("ClassicGame"));
        d().step();  // the level's first frame: it goes back at the end of it
        EXPECT_EQ(eng().sceneName(), "StartNew");
        EXPECT_TRUE(log().contains("back to the start"));
        EXPECT_GE(log().errorCount(), 1);
        EXPECT_FALSE(Globals.ClLevelSuccess);
        EXPECT_EQ(Globals.CLcurrentLevel, c.levelAfter);
        d().advance(3);
        EXPECT_EQ(eng().sceneName(), "StartNew");
    }
}

TEST_F(ClassicMendTest, TheUntimedLevelIsLeftTheSameWay) {
    Globals.CLcurrentLevel = 7;
    ASSERT_TRUE(d().loadScene("ClassicGameUntimed"));
    d().step();
    EXPECT_TRUE(log().contains("back to the start"));
    d().advance(3);
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(ClassicMendTest, RackKeysAndGridCellsOutsideTheLevelAreSkipped) {
    play();
    // A key id past the rack writes an error line and adds nothing.
    log().clear();
    row()->letterClicked(6);
    row()->letterClicked(-1);
    EXPECT_EQ(row()->GetWord(), "");
    EXPECT_EQ(log().errorCount(), 2);
    // Cells and words outside the grid are skipped.
    EXPECT_EQ(gridScript()->cell(48), nullptr);
    EXPECT_EQ(gridScript()->cell(-1), nullptr);
    EXPECT_FALSE(gridScript()->revealFirst({{48, false}, {-3, false}}));
    gridScript()->reveal(Globals.classic_targetwords, 9);
    EXPECT_EQ(revealedCells(), 0);
}

}  // namespace
}  // namespace game::testing

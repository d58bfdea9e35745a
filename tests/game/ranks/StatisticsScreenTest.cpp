// The statistics screen "Statistics2020" against the reference server: reached from the home
// screen and the profile, the figures and charts of played cycles, the empty state of a new
// player.
#include <string>

#include "game/ranks/statisticsSceneScript2020.h"
#include "tests/game/ranks/RankScreenFixture.h"

namespace game::testing {
namespace {

// Drives the statistics screen with answers from a contest server that each test owns. One test
// plays cycles first and enters through the buttons of two other scenes; the other registers a
// player without games and opens the screen directly. Both wait until loading has ended before
// they read the labels.
class StatisticsScreenTest : public RankScreenTest {
  protected:
    void SetUp() override {
        RankScreenTest::SetUp();
        // Set after the base SetUp, which initializes Globals and could replace the address.
        Globals.server = contest_.base();
    }
    statisticsSceneScript2020* stats() { return eng().findComponent<statisticsSceneScript2020>(); }
    std::string text(const char* name) {
        engine::Object* o = eng().find(name);
        auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    ContestServer contest_;
};

TEST_F(StatisticsScreenTest, PlayedCyclesShowAsFiguresAndAChartFromHomeAndFromTheProfile) {
    contest_.playCycles(2, 0);  // "me" finds every word first, twice
    struct Case {
        const char* from;
        const char* button;
    };
    for (const Case c :
         {Case{"StartNew", "StatisticsButton"}, Case{"Profile2020", "StatisticsButton"}}) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(d().loadScene(c.from));
        d().step();
        ASSERT_TRUE(pumpUntil([&] { return eng().find(c.button) != nullptr; }));
        tapOn(eng().find(c.button));
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "Statistics2020"; }));
        d().step();
        ASSERT_TRUE(pumpUntil([&] { return screen() && !screen()->loading(); }));
        ASSERT_TRUE(shown("Content"));
        EXPECT_FALSE(shown("NothingYet"));
        // Only the start is compared, since the best score depends on the server's board.
        EXPECT_TRUE(text("Figures").starts_with("Played 2   Won 2\nBest ")) << text("Figures");
        ASSERT_NE(stats(), nullptr);
        ASSERT_NE(stats()->contestChart.get(), nullptr);
        EXPECT_EQ(stats()->contestChart.get()->values().size(), 2u);
        EXPECT_NE(eng().find("Point2"), nullptr);
        // Two played cycles give two points and the one line that joins them.
        EXPECT_NE(eng().find("Line1"), nullptr);
        // Only contest cycles were played, so the classic chart has nothing to draw.
        EXPECT_TRUE(stats()->classicChart.get()->values().empty());
        EXPECT_NE(text("LongestWord"), "Longest word -");
        tapOn(eng().find("BackButton"));
        // Back leads to the home screen in both cases, even when the profile was the way in.
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
    }
}

TEST_F(StatisticsScreenTest, APlayerWithNoGamesSeesWhereStatisticsComeFrom) {
    Globals.id = "newbie";
    // The player must exist on the server but have played no cycle, so the empty state comes from
    // a real answer.
    ASSERT_EQ(
        contest_.post("/registernewplayer", {{"_id", "newbie"}, {"playername", "gs_new1a"}}).status,
        201);
    openAndSettle("Statistics2020");
    EXPECT_TRUE(shown("NothingYet"));
    EXPECT_FALSE(shown("Content"));
    EXPECT_EQ(text("NothingYet"), statisticsSceneScript2020::kNothingYetTxt);
    EXPECT_FALSE(shown("Notice"));
}

}  // namespace
}  // namespace game::testing

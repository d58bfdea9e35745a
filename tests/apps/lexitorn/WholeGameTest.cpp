// Whole classic games through the home screen, the classic join, every level and the end
// screens, against the reference server. They need the real home screen; while the home
// screen is the stand-in (no contest button) they are skipped.
#include <string>

#include "tests/apps/lexitorn/ScriptedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;
using namespace std::chrono_literals;

class WholeGame : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.running()) << server_.log(); }

    // From the home screen into the classic level the join gives.
    static Json joinClassic(ScriptedGame& game) {
        game.ok("tap PlayClassicButton");
        game.ok("wait-scene ClassicGame 15");
        return game.ok("state");
    }
    // Wins the level on screen by typing its target words; the next scene follows.
    static void winLevel(ScriptedGame& game, const char* next) {
        EXPECT_FALSE(test::typeTargetWords(game).empty());
        game.ok(std::string("wait-scene ") + next + " 15");
    }
    // Whether some label on the screen reads `text`.
    static bool showsText(ScriptedGame& game, const std::string& text) {
        return game.ok("tree").dump().find("\"text\":" + Json(text).dump()) != std::string::npos;
    }

    test::TempDir data_{"lexitorn-e2e"};
    ReferenceServer server_{data_.path() / "server", 7, {"--classic-rounds", "3"}};
};

TEST_F(WholeGame, TimedClassicGameEndsOnTheLeaderboardWithThePlayer) {
    ScriptedGame game(data_.path() / "game", server_.url());
    if (!test::homeScreenJoins(game)) GTEST_SKIP() << "the home screen is still the stand-in";
    Json state = joinClassic(game);
    const int levels = state["CLMaxLevels"];
    ASSERT_EQ(levels, 3);
    for (int level = 1; level < levels; ++level) {
        SCOPED_TRACE(level);
        winLevel(game, "ClassicLevelEndSuccess");
        game.ok("tap ContinueButton");
        game.ok("wait-scene ClassicGame 15");
        EXPECT_EQ(game.ok("state")["CLcurrentLevel"], level + 1);
    }
    winLevel(game, "ClassicGameEnd");

    // The total goes to the server; the leaderboard that comes back lists the player.
    state = game.ok("state");
    const std::string id = state["id"];
    bool listed = false;
    for (int i = 0; i < 40 && !listed; ++i) {
        game.ok("wait 0.25");
        const Json rows = game.ok("state")["cl_leaderboard"];
        for (const auto& row : rows) listed |= row["id"] == id;
    }
    ASSERT_TRUE(listed) << game.ok("state")["cl_leaderboard"].dump();
    EXPECT_TRUE(showsText(game, state["playername"])) << "no row shows the player's name";
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(WholeGame, ContinueLaterResumesAtTheNextRoundAfterARestart) {
    {
        ScriptedGame game(data_.path() / "game", server_.url());
        if (!test::homeScreenJoins(game)) GTEST_SKIP() << "the home screen is still the stand-in";
        joinClassic(game);
        winLevel(game, "ClassicLevelEndSuccess");
        game.ok("tap ContinueButton");
        game.ok("wait-scene ClassicGame 15");
        winLevel(game, "ClassicLevelEndSuccess");
        game.ok("tap ContinueLaterButton");
        game.ok("wait-scene StartNew 15");
        EXPECT_EQ(game.finish(), 0);
    }
    ScriptedGame again(data_.path() / "game", server_.url());
    ASSERT_TRUE(test::homeScreenJoins(again));
    const Json state = joinClassic(again);
    EXPECT_EQ(state["CLcurrentLevel"], 3);
    // The round display starts with the round ("3-3": round 3 of 3).
    const std::string round = again.ok("text RoundText")["text"];
    EXPECT_EQ(round.rfind('3', 0), 0u) << round;
    winLevel(again, "ClassicGameEnd");
    EXPECT_EQ(again.finish(), 0);
}

}  // namespace

// One rule for back: on every scene the back key (Escape, the phone's back button) does what
// the scene's back control does. The real program in scripted play against the real
// reference server, each scene reached the way a player reaches it; each is left once by
// the key and once by its control, with the same outcome.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/apps/lexitorn/ScriptedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;

// The centre of the first label on the screen that reads `text`, searched depth first.
std::optional<std::pair<double, double>> labelCentre(const Json& node, const std::string& text) {
    if (node.value("text", "") == text && node.value("active", true) && node.contains("rect")) {
        const auto& r = node["rect"];
        return std::pair{r[0].get<double>() + r[2].get<double>() / 2,
                         r[1].get<double>() + r[3].get<double>() / 2};
    }
    for (const auto& child : node.value("children", Json::array()))
        if (auto at = labelCentre(child, text)) return at;
    return std::nullopt;
}

void tapLabel(ScriptedGame& game, const std::string& text) {
    const auto at = labelCentre(game.ok("tree"), text);
    ASSERT_TRUE(at) << "no label " << text;
    game.ok("tap @" + std::to_string(static_cast<int>(at->first)) + "," +
            std::to_string(static_cast<int>(at->second)));
}

// A practice game in play: its opening dialog answered.
void startPractice(ScriptedGame& game, const char* button) {
    game.ok(std::string("tap ") + button);
    game.ok("wait-scene gameSolo 15");
    game.ok("wait 1");
    game.ok("tap DialogButton");
    game.ok("wait 0.5");
}

// A classic level won by typing its words; `next` is the screen that follows.
void winClassicLevel(ScriptedGame& game, const char* button, const char* next) {
    game.ok(std::string("tap ") + button);
    game.ok(std::string("wait-scene ") +
            (std::string(button) == "PlayUntimedButton" ? "ClassicGameUntimed" : "ClassicGame") +
            " 15");
    EXPECT_FALSE(test::typeTargetWords(game).empty());
    game.ok(std::string("wait-scene ") + next + " 15");
}

struct Row {
    const char* scene;
    std::function<void(ScriptedGame&)> reach;
    const char* control;  // the scene's back control (or its way home)
    bool asks;            // leaving loses a game in progress: asked first
};

TEST(BackRule, TheBackKeyDoesWhatTheBackControlDoesOnEveryScene) {
    test::TempDir data("lexitorn-back");
    ReferenceServer server(data.path() / "server", 5, {"--classic-rounds", "1"});
    ASSERT_TRUE(server.running()) << server.log();
    const auto tap = [](const char* target) {
        return [target](ScriptedGame& g) { g.ok(std::string("tap ") + target); };
    };
    const std::vector<Row> rows = {
        {"Settings2020", tap("SettingsButton"), "backButton", false},
        {"Buy2020", tap("StoreButton"), "backButton", false},
        {"Globalrank2020", tap("LeaderboardButton"), "BackButton", false},
        {"Profile2020", tap("ProfileButton"), "BackButton", false},
        {"ClassicGame", tap("PlayClassicButton"), "backButton", false},
        {"ClassicGameUntimed", tap("PlayUntimedButton"), "backButton", false},
        {"gameSolo", [](ScriptedGame& g) { startPractice(g, "PlaySoloButton"); }, "backButton",
         true},
        {"gameSolo", [](ScriptedGame& g) { startPractice(g, "PlayStudentButton"); }, "backButton",
         true},
        {"Tutorial2020", tap("TutorialButton"), "backButton", true},
        {"ClassicLevelEndUntimed",
         [](ScriptedGame& g) { winClassicLevel(g, "PlayUntimedButton", "ClassicLevelEndUntimed"); },
         "HomeButton", false},
        {"ClassicGameEnd",
         [](ScriptedGame& g) { winClassicLevel(g, "PlayClassicButton", "ClassicGameEnd"); },
         "HomeButton", false},
    };
    ScriptedGame game(data.path() / "game", server.url());
    ASSERT_TRUE(test::homeScreenJoins(game));
    for (const Row& row : rows) {
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(row.scene) + (byKey ? " by the key" : " by the control"));
            row.reach(game);
            game.ok(std::string("wait-scene ") + row.scene + " 15");
            game.ok("wait 0.5");
            game.ok(byKey ? std::string("key escape") : std::string("tap ") + row.control);
            game.ok("wait 0.2");
            if (row.asks) {
                // Still in the game, asked what leaving loses; "Keep playing" stays.
                EXPECT_EQ(game.ok("scene").value("scene", ""), row.scene);
                ASSERT_TRUE(game.send("find LeaveGameDialog").value("ok", false));
                tapLabel(game, "Keep playing");
                game.ok("wait 0.8");
                EXPECT_EQ(game.ok("scene").value("scene", ""), row.scene);
                EXPECT_FALSE(game.send("find LeaveGameDialog").value("ok", false));
                game.ok(byKey ? std::string("key escape") : std::string("tap ") + row.control);
                game.ok("wait 0.2");
                tapLabel(game, "Leave");
            }
            game.ok("wait-scene StartNew 10");
        }
    }
    // The home screen's back key quits the app.
    game.ok("key escape");
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace

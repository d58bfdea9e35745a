// The keyboard in a real window: the real game in scripted play with its window open on a
// display of its own, real X key events, and what they did read back through the script's
// answers. The words are typed into the window, never through the `key` command.
#include <set>
#include <string>
#include <vector>

#include "tests/apps/lexitorn/WindowedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;
using test::XDisplay;

// X key names of the letters of `word`, then Return.
std::vector<std::string> keysOf(const std::string& word) {
    std::vector<std::string> keys;
    for (char c : word) keys.push_back(std::string(1, static_cast<char>(std::tolower(c))));
    keys.push_back("Return");
    return keys;
}

class WindowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display_.running()) GTEST_SKIP() << display_.whyNot();
        ASSERT_TRUE(server_.running()) << server_.log();
    }
    ScriptedGame windowGame(const std::string& name, std::vector<std::string> extra = {}) {
        return ScriptedGame(data_.path() / name, server_.url(), std::move(extra),
                            test::Screen::Window);
    }

    test::TempDir data_{"lexitorn-window"};
    XDisplay display_{data_.path() / "x"};
    // The contest stays in its play phase for the whole test (its cycles are a day long).
    ReferenceServer server_{data_.path() / "server", 11, {"--conquest-time", "86400000"}};
};

TEST_F(WindowKeys, ATargetWordTypedInAClassicLevelIsScored) {
    ScriptedGame game = windowGame("game", {"--demo", "--scene", "ClassicGame"});
    game.ok("wait-scene ClassicGame 10");
    const Json targets = game.ok("state")["classic_targetwords"];
    ASSERT_FALSE(targets.empty());
    const std::string word = targets.back()["word"];

    ASSERT_TRUE(display_.keys(keysOf(word)));
    const auto found = [&](const Json& state) {
        for (const auto& t : state.value("classic_targetwords", Json::array()))
            if (t.value("word", "") == word) return t.value("found", false);
        return false;
    };
    const Json state = test::framesUntil(game, "state", found);
    EXPECT_TRUE(found(state)) << word << " was typed; the targets are "
                              << state.value("classic_targetwords", Json()).dump();
    EXPECT_GT(state.value("score", 0), 0);
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(WindowKeys, AWordTypedOnTheBoardIsTracedAndFound) {
    ScriptedGame game = windowGame("game");
    for (const auto& command : test::kStartSoloGame) game.ok(command);
    const Json words = game.ok("state")["words"];
    ASSERT_FALSE(words.empty());
    const std::string word = words[0];

    ASSERT_TRUE(display_.keys(keysOf(word)));
    const Json state = test::framesUntil(
        game, "state", [](const Json& s) { return !s.value("foundWords", Json::array()).empty(); });
    EXPECT_EQ(state.value("foundWords", Json::array()), Json::array({word}));
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(WindowKeys, TextTypedInTheWindowGoesToTheFocusedField) {
    ScriptedGame game = windowGame("game", {"--scene", "Settings2020"});
    game.ok("wait-scene Settings2020 10");
    game.ok("tap ChangeNameButton");
    game.ok("wait 1");
    game.ok("tap InputDialog/DialogWindow/InputField");
    game.ok("frames 2");  // the window takes text once the field has the focus

    ASSERT_TRUE(display_.keys({"shift+z", "o", "e", "space", "a", "n", "BackSpace", "l"}));
    const Json text =
        test::framesUntil(game, "text InputDialog/DialogWindow/InputField/Text",
                          [](const Json& t) { return t.value("text", "") == "Zoe al"; });
    EXPECT_EQ(text.value("text", ""), "Zoe al");
    EXPECT_EQ(game.ok("scene")["scene"], "Settings2020");
    EXPECT_EQ(game.finish(), 0);
}

// What a scene shows: its name and the names of its active objects, or that the game quit.
std::string sceneSignature(ScriptedGame& game) {
    const Json tree = game.send("tree");
    if (tree.value("quit", false) || !tree.value("ok", false)) return "quit";
    std::set<std::string> names;
    const auto collect = [&](const auto& self, const Json& node) -> void {
        if (node.value("active", false)) names.insert(node.value("name", ""));
        for (const auto& child : node.value("children", Json::array())) self(self, child);
    };
    collect(collect, tree);
    std::string signature = tree.value("scene", "");
    for (const auto& n : names) signature += " " + n;
    return signature;
}

struct BackCase {
    const char* name;
    const char* scene;
    std::vector<std::string> options;  // how the game starts
    std::vector<std::string> reach;    // commands that bring the scene up and let it settle
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeInTheWindow : public WindowKeys, public ::testing::WithParamInterface<BackCase> {};

// Escape pressed on the keyboard reaches the scene exactly as the back key of scripted play
// does: after it the game shows the same thing (or has quit the same way). Whatever the
// scene's back rule is, the window keeps to it.
TEST_P(EscapeInTheWindow, DoesWhatTheBackKeyOfScriptedPlayDoes) {
    const BackCase& c = GetParam();
    const auto reach = [&](ScriptedGame& game) {
        for (const auto& command : c.reach) game.ok(command);
        ASSERT_EQ(game.ok("scene").value("scene", ""), c.scene);
    };

    std::string expected;
    {
        ScriptedGame game(data_.path() / "scripted", server_.url(), c.options);
        reach(game);
        if (game.ok("key escape").value("quit", false)) {
            expected = "quit";
        } else {
            game.ok("wait 1");
            expected = sceneSignature(game);
        }
        game.finish();
    }

    ScriptedGame game = windowGame("window", c.options);
    reach(game);
    // F12 after Escape: once its screenshot is saved, Escape has been taken too.
    ASSERT_TRUE(display_.keys({"Escape", "F12"}));
    const Json seen = test::framesUntil(game, "log 40", [](const Json& log) {
        for (const auto& line : log.value("lines", Json::array()))
            if (line.get<std::string>().starts_with("Screenshot saved to ")) return true;
        return false;
    });
    std::string got;
    if (seen.value("quit", false)) {
        got = "quit";
    } else {
        ASSERT_TRUE(seen.value("ok", false)) << seen.dump();
        game.ok("wait 1");
        got = sceneSignature(game);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(game.finish(), 0);
}

std::vector<std::string> atStart(const char* scene) {
    return {std::string("wait-scene ") + scene + " 10", "wait 2"};
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, EscapeInTheWindow,
    ::testing::Values(
        BackCase{"Home", "StartNew", {}, atStart("StartNew")},
        BackCase{"Settings", "Settings2020", {"--scene", "Settings2020"}, atStart("Settings2020")},
        BackCase{"Store", "Buy2020", {"--scene", "Buy2020"}, atStart("Buy2020")},
        BackCase{"Leaderboard",
                 "Globalrank2020",
                 {"--scene", "Globalrank2020"},
                 atStart("Globalrank2020")},
        BackCase{"Profile", "Profile2020", {"--scene", "Profile2020"}, atStart("Profile2020")},
        BackCase{"ClassicLevel",
                 "ClassicGame",
                 {"--demo", "--scene", "ClassicGame"},
                 atStart("ClassicGame")},
        BackCase{"ClassicLevelUntimed",
                 "ClassicGameUntimed",
                 {"--demo", "--scene", "ClassicGameUntimed"},
                 atStart("ClassicGameUntimed")},
        BackCase{"LevelWon",
                 "ClassicLevelEndSuccess",
                 {"--scene", "ClassicLevelEndSuccess"},
                 atStart("ClassicLevelEndSuccess")},
        BackCase{"LevelLost",
                 "ClassicLevelEndFail",
                 {"--scene", "ClassicLevelEndFail"},
                 atStart("ClassicLevelEndFail")},
        BackCase{"LevelEndUntimed",
                 "ClassicLevelEndUntimed",
                 {"--scene", "ClassicLevelEndUntimed"},
                 atStart("ClassicLevelEndUntimed")},
        BackCase{"ClassicGameEnd",
                 "ClassicGameEnd",
                 {"--scene", "ClassicGameEnd"},
                 atStart("ClassicGameEnd")},
        BackCase{"Contest",
                 "Game2020",
                 {},
                 {"wait-scene StartNew 10", "tap PlayContestButton", "wait-scene Game2020 15",
                  "wait 2"}},
        BackCase{"Solo", "gameSolo", {}, test::kStartSoloGame},
        BackCase{
            "SoloOpeningDialog",
            "gameSolo",
            {},
            {"wait-scene StartNew 10", "tap PlaySoloButton", "wait-scene gameSolo 15", "wait 1"}},
        BackCase{"Tutorial", "Tutorial2020", {"--scene", "Tutorial2020"}, atStart("Tutorial2020")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The real game program in scripted play, against the real reference server.
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/apps/lexitorn/ScriptedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;
using namespace std::chrono_literals;

// A port of 127.0.0.1 that nothing listens on (bound for a moment, then let go).
int closedPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    close(sock);
    return ntohs(addr.sin_port);
}

// The index among the active rack keys of the first one showing `letter`, or -1.
int rackKeyShowing(ScriptedGame& game, char letter) {
    for (int i = 0; i < 6; ++i) {
        const Json t = game.send("text tag:tg_cltouchletter:" + std::to_string(i));
        if (!t.value("ok", false)) return -1;
        const std::string text = t.value("text", "");
        if (text.size() == 1 && std::toupper(text[0]) == std::toupper(letter)) return i;
    }
    return -1;
}

class ScriptedPlay : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.running()) << server_.log(); }

    // The demo classic level opened from the home screen.
    void openDemoLevel(ScriptedGame& game) {
        game.ok("wait-scene StartNew 10");
        game.ok("tap PlayClassicButton");
        game.ok("wait-scene ClassicGame 10");
    }

    test::TempDir data_{"lexitorn-e2e"};
    ReferenceServer server_{data_.path() / "server", 7};
};

TEST_F(ScriptedPlay, DemoLevelIsWonThroughRackTapsAndKeys) {
    ScriptedGame game(data_.path() / "game", server_.url());
    openDemoLevel(game);
    EXPECT_EQ(game.ok("scene")["scene"], "ClassicGame");
    Json state = game.ok("state");
    EXPECT_EQ(state["CLtargetCnt"], 0);
    const auto targets = state["classic_targetwords"];
    ASSERT_GE(targets.size(), 2u) << state.dump();

    // The first word by tapping rack keys and the Submit button, as a finger would.
    const std::string first = targets[0]["word"];
    for (char c : first) {
        const int key = rackKeyShowing(game, c);
        ASSERT_GE(key, 0) << "no rack key shows " << c;
        game.ok("tap tag:tg_cltouchletter:" + std::to_string(key));
    }
    game.ok("tap SubmitButton");
    state = game.ok("state");
    EXPECT_EQ(state["CLtargetCnt"], 1);
    EXPECT_EQ(state["score"], state["CLTARGETPTS"]);

    // Backspace clears a half-typed guess: every rack key is back.
    game.ok(std::string("key ") + static_cast<char>(std::tolower(first[0])));
    EXPECT_EQ(game.send("find tag:tg_cltouchletter:5").value("ok", true), false);
    game.ok("key backspace");
    game.ok("find tag:tg_cltouchletter:5");

    // Space mixes the rack: the same letters, shown on the keys in their new order.
    const auto sorted = [](Json letters) {
        std::vector<std::string> v = letters;
        std::sort(v.begin(), v.end());
        return v;
    };
    const Json before = game.ok("state")["classic_letters"];
    bool moved = false;
    for (int i = 0; i < 3 && !moved; ++i) {
        game.ok("key space");
        const Json after = game.ok("state")["classic_letters"];
        EXPECT_EQ(sorted(after), sorted(before));
        moved = after != before;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(game.ok("text Key" + std::to_string(k))["text"], after[k]);
    }
    EXPECT_TRUE(moved) << "three mixes left the rack as it was";

    // The other words by typing; the last one wins the level.
    EXPECT_EQ(test::typeTargetWords(game).size(), targets.size() - 1);
    state = game.ok("state");
    EXPECT_EQ(state["CLtargetCnt"], targets.size());
    EXPECT_EQ(state["ClLevelSuccess"], true);
    game.ok("wait-scene ClassicLevelEndSuccess 10");
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(ScriptedPlay, TreeFindTextAndScreenshotDescribeTheScreen) {
    ScriptedGame game(data_.path() / "game", server_.url(), {"--size", "316x683"});
    game.ok("wait-scene StartNew 10");
    const Json tree = game.ok("tree");
    EXPECT_EQ(tree["scene"], "StartNew");
    EXPECT_EQ(tree["screen"], Json::array({316, 683}));
    // The button is somewhere in the tree, with its label and a rectangle on the screen.
    std::function<const Json*(const Json&)> findNode = [&](const Json& n) -> const Json* {
        if (n.value("name", "") == "PlayClassicButton") return &n;
        if (n.contains("children"))
            for (const auto& c : n.at("children"))
                if (const Json* f = findNode(c)) return f;
        return nullptr;
    };
    const Json* button = findNode(tree);
    ASSERT_NE(button, nullptr) << tree.dump();
    EXPECT_EQ((*button)["active"], true);
    // `text` reads the first label of the button's subtree, as `tree` lists it.
    std::function<const Json*(const Json&)> firstLabel = [&](const Json& n) -> const Json* {
        if (n.contains("text")) return &n["text"];
        if (n.contains("children"))
            for (const auto& c : n.at("children"))
                if (const Json* t = firstLabel(c)) return t;
        return nullptr;
    };
    const Json* label = firstLabel(*button);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(game.ok("text PlayClassicButton")["text"], *label);

    const Json found = game.ok("find PlayClassicButton");
    EXPECT_EQ(found["rect"], (*button)["rect"]);
    const std::vector<long> r = found["rect"];
    EXPECT_GT(r[2], 0);
    EXPECT_GT(r[3], 0);
    EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= 316 && r[1] + r[3] <= 683);
    // A pixel inside the button hits it (or one of its parts).
    const Json hit =
        game.ok("find @" + std::to_string(r[0] + r[2] / 2) + "," + std::to_string(r[1] + r[3] / 2));
    EXPECT_NE(hit["hit"].get<std::string>().find("PlayClassicButton"), std::string::npos);

    const auto png = data_.path() / "start.png";
    game.ok("screenshot " + png.string());
    EXPECT_EQ(test::readFile(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // F12 saves a picture into the data folder.
    game.ok("key f12");
    bool saved = false;
    for (const auto& e : std::filesystem::directory_iterator(data_.path() / "game"))
        saved = saved || e.path().filename().string().starts_with("screenshot-");
    EXPECT_TRUE(saved);
    game.ok("quit");
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(ScriptedPlay, BadCommandsAnswerWithTheReasonAndTheGameGoesOn) {
    ScriptedGame game(data_.path() / "game", server_.url());
    game.ok("wait-scene StartNew 10");
    const struct {
        const char* command;
        const char* error;
    } cases[] = {
        {"jump 3", "unknown command: jump"},
        {"tap NoSuchButton", "no active object \"NoSuchButton\""},
        {"tap tag:tg_none:0", "no active object with tag \"tg_none\""},
        {"tap @99999,1", "off the"},
        {"wait-scene Nowhere 0.5", "timeout: scene Nowhere not loaded after 0.5 s"},
        {"frames many", "bad frame count"},
        {"wait -1", "bad number of seconds"},
        {"key f99", "unknown key"},
        {"type hello", "no input field has the focus"},
        {"drag PlayClassicButton", "usage: drag"},
        {"text Nothing/Here", "no object \"Nothing/Here\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_NE(game.fails(c.command).find(c.error), std::string::npos);
    }
    // Still the same game, still answering; comments and blank lines get no answer.
    EXPECT_EQ(game.ok("# a comment\n\nscene")["scene"], "StartNew");
    game.ok("tap PlayClassicButton");
    game.ok("wait-scene ClassicGame 10");
    const Json lines = game.ok("log 200")["lines"];
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(ScriptedPlay, TheGameStaysUsableWhenTheServerIsDown) {
    const std::string down = "http://127.0.0.1:" + std::to_string(closedPort());
    {
        // The built-in demo level needs no server.
        ScriptedGame game(data_.path() / "demo", down, {"--scene", "ClassicGame", "--demo"});
        game.ok("wait-scene ClassicGame 10");
        test::typeTargetWords(game);
        game.ok("wait-scene ClassicLevelEndSuccess 10");
        EXPECT_EQ(game.finish(), 0);
    }
    ScriptedGame game(data_.path() / "home", down);
    if (!test::homeScreenJoins(game)) return;  // the stand-in home screen sends nothing
    // A join that cannot reach the server shows the connection dialog over the home screen.
    game.ok("tap PlayClassicButton");
    bool shown = false;
    for (int i = 0; i < 20 && !shown; ++i) {
        game.ok("wait 0.25");
        shown = game.send("find DialogWindow").value("active", false);
    }
    ASSERT_TRUE(shown);
    EXPECT_NE(game.ok("text DialogWindow")["text"].get<std::string>().find("Connection failed"),
              std::string::npos);
    EXPECT_NE(game.fails("tap PlayClassicButton").find("is covered by"), std::string::npos);
    // Its button closes it, and the home screen takes taps again.
    game.ok("tap DialogWindow/buttonHolder/DialogButton");
    game.ok("wait 1");
    EXPECT_EQ(game.send("find DialogWindow").value("active", false), false);
    game.ok("tap PlayClassicButton");
    EXPECT_EQ(game.ok("scene")["scene"], "StartNew");
    EXPECT_EQ(game.finish(), 0);
}

// The game's debug lines ("POST ", the answers) reach standard error only with --verbose;
// error lines always do; the script's `log` has both either way.
TEST_F(ScriptedPlay, DebugLinesReachStandardErrorOnlyWhenVerbose) {
    const auto settings = data_.path() / "settings.ini";
    test::writeFile(settings, "a line without a value\n");
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        const auto err = data_.path() / (verbose ? "verbose.err" : "quiet.err");
        std::vector<std::string> argv = {test::gameBinary(), "--headless",
                                         "--script",         "-",
                                         "--data",           (data_.path() / "game").string(),
                                         "--server",         server_.url(),
                                         "--settings",       settings.string()};
        if (verbose) argv.push_back("--verbose");
        {
            test::ChildProgram game(argv, err);
            for (const char* command : {"wait-scene StartNew 10", "wait 1", "log 2000"}) {
                ASSERT_TRUE(game.writeLine(command));
                const auto answer = game.readLine(60s);
                ASSERT_TRUE(answer.has_value()) << command;
                if (std::string_view(command) == "log 2000") {
                    EXPECT_NE(answer->find("\"POST \""), std::string::npos) << *answer;
                }
            }
            game.closeInput();
            EXPECT_EQ(game.wait(30s), 0);
        }
        const std::string text = test::readFile(err);
        EXPECT_NE(text.find("error: " + settings.string() + " line 1: "), std::string::npos)
            << text;
        EXPECT_EQ(text.find("POST \n") != std::string::npos, verbose) << text;
    }
}

TEST_F(ScriptedPlay, EndOfInputSavesTheStoreForTheNextRun) {
    Json first;
    {
        ScriptedGame game(data_.path() / "game", server_.url());
        openDemoLevel(game);
        first = game.ok("state");
        EXPECT_EQ(game.finish(), 0);
    }
    ScriptedGame again(data_.path() / "game", server_.url());
    again.ok("wait-scene StartNew 10");
    const Json state = again.ok("state");
    EXPECT_FALSE(state["id"].get<std::string>().empty());
    EXPECT_EQ(state["id"], first["id"]);
    EXPECT_EQ(state["gameCount"], first["gameCount"]);
    EXPECT_GE(state["gameCount"].get<int>(), 1);
}

TEST(ScriptedPlayOptions, SettingsServerTestModeAndSeedReachTheGame) {
    test::TempDir data("lexitorn-e2e");
    const auto settings = data.path() / "lexitorn.ini";
    test::writeFile(settings,
                    "[servers]\nmain = http://127.0.0.1:9001\ntest = http://127.0.0.1:9003/\n");
    // The start-up picks the server from the settings, the test server in test mode, and
    // --server overrides all three.
    const struct {
        std::vector<std::string> args;
        std::string server;
    } cases[] = {
        {{"--settings", settings.string()}, "http://127.0.0.1:9001"},
        {{"--settings", settings.string(), "--test-mode"}, "http://127.0.0.1:9003"},
        {{"--settings", settings.string(), "--server", "http://127.0.0.1:9005/"},
         "http://127.0.0.1:9005"},
        {{"--server", "http://127.0.0.1:9005", "--test-mode"}, "http://127.0.0.1:9005"},
        {{}, "http://127.0.0.1:9007"},  // settings.ini of the data folder
    };
    std::filesystem::create_directories(data.path() / "game4");
    test::writeFile(data.path() / "game4" / "settings.ini",
                    "[servers]\nmain = http://127.0.0.1:9007\n");
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        ScriptedGame game(data.path() / ("game" + std::to_string(run++)), "", c.args);
        game.ok("wait-scene StartNew 10");
        const Json state = game.ok("state");
        EXPECT_EQ(state["server"], c.server);
        EXPECT_EQ(state["Test"],
                  std::find(c.args.begin(), c.args.end(), "--test-mode") != c.args.end());
    }

    // The same seed gives the same rack order in the demo level, another seed another one.
    auto rack = [&](const char* seed) {
        ScriptedGame game(data.path() / ("seed" + std::to_string(run++)), "",
                          {"--seed", seed, "--scene", "ClassicGame", "--demo"});
        game.ok("wait-scene ClassicGame 10");
        for (int i = 0; i < 3; ++i) game.ok("key space");
        return game.ok("state")["classic_letters"];
    };
    const Json first = rack("5");
    EXPECT_EQ(rack("5"), first);
    EXPECT_NE(rack("6"), first);
}

TEST(ScriptedPlayWindow, ClosingTheWindowSavesTheStore) {
    test::TempDir data("lexitorn-e2e");
    const auto game = data.path() / "game";
    {
        // A window on SDL's dummy display; SDL turns SIGTERM into the window's close.
        test::ChildProgram window({test::gameBinary(), "--data", game.string(), "--verbose",
                                   "--server", "http://127.0.0.1:" + std::to_string(closedPort())},
                                  data.path() / "window.log");
        ASSERT_TRUE(window.started());
        // The home screen makes a new player id when it starts (and logs it).
        const auto log = data.path() / "window.log";
        for (int i = 0; i < 2000 && test::readFile(log).find("New id is") == std::string::npos; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_NE(test::readFile(log).find("New id is"), std::string::npos);
        window.signal(SIGTERM);
        EXPECT_EQ(window.wait(30s), 0) << test::readFile(data.path() / "window.log");
    }
    ScriptedGame again(game, "http://127.0.0.1:" + std::to_string(closedPort()));
    again.ok("wait-scene StartNew 10");
    const Json state = again.ok("state");
    EXPECT_EQ(state["firstGame"], false);
    EXPECT_FALSE(state["id"].get<std::string>().empty());
}

TEST(ScriptedPlayFile, AnswersEachCommandOfAScriptFileWithOneJsonLine) {
    test::TempDir data("lexitorn-e2e");
    const auto script = data.path() / "play.txt";
    test::writeFile(script,
                    "# the demo level\n"
                    "wait-scene ClassicGame 5\n"
                    "\n"
                    "tap SubmitButton\n"
                    "scene\n"
                    "bogus\n"
                    "state\n");
    test::ChildProgram game(
        {test::gameBinary(), "--script", script.string(), "--headless", "--verbose", "--scene",
         "ClassicGame", "--demo", "--data", (data.path() / "game").string(), "--server",
         "http://127.0.0.1:" + std::to_string(closedPort())},
        data.path() / "game.log");
    std::vector<Json> answers;
    while (const auto line = game.readLine(60s)) {
        Json j = Json::parse(*line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "not an answer: " << *line;
        answers.push_back(std::move(j));
    }
    EXPECT_EQ(game.wait(30s), 0);
    ASSERT_EQ(answers.size(), 5u);
    for (std::size_t i : {0, 1, 2, 4}) EXPECT_EQ(answers[i]["ok"], true) << answers[i].dump();
    EXPECT_EQ(answers[3]["ok"], false);
    EXPECT_FALSE(answers[4]["classic_targetwords"].empty());
    // The log (with --verbose its debug lines too) went to standard error.
    EXPECT_NE(test::readFile(data.path() / "game.log").find("BUILD ID"), std::string::npos);
}

}  // namespace

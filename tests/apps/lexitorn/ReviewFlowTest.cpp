// The store review and the shared result through the real scene flow: the review manager lives
// across scenes, so the classic game end finds it after the home screen and a classic game, and
// asks for the review when the rate checker says so. The real program in scripted play against the
// real reference server.
#include <optional>
#include <regex>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/apps/lexitorn/ScriptedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;

// The last log line that begins with `text`, or none.
std::optional<std::string> logLine(ScriptedGame& game, const std::string& text) {
    std::optional<std::string> found;
    for (const auto& line : game.ok("log 200").value("lines", Json::array()))
        if (line.get<std::string>().rfind(text, 0) == 0) found = line.get<std::string>();
    return found;
}
bool logHas(ScriptedGame& game, const std::string& text) {
    const auto line = logLine(game, text);
    return line && *line == text;
}

TEST(ReviewFlow, TheClassicGameEndAsksForTheReviewAfterTheHomeScreen) {
    test::TempDir data("lexitorn-review");
    ReferenceServer server(data.path() / "server", 9, {"--classic-rounds", "1"});
    ASSERT_TRUE(server.running()) << server.log();
    struct Case {
        int finishedBefore;  // classic games finished before this one
        bool asks;
    };
    for (const Case c : {Case{10, true}, Case{4, false}}) {
        SCOPED_TRACE(c.finishedBefore);
        const auto folder = data.path() / ("game" + std::to_string(c.finishedBefore));
        std::filesystem::create_directories(folder);
        {
            auto store = engine::KeyValueStore::open(folder / "prefs.sqlite");
            ASSERT_TRUE(store);
            store->setInt("clSuccessfulGameCount", c.finishedBefore);
            store->save();
        }
        ScriptedGame game(folder, server.url());
        ASSERT_TRUE(test::homeScreenJoins(game));
        game.ok("tap PlayClassicButton");
        game.ok("wait-scene ClassicGame 15");
        EXPECT_FALSE(test::typeTargetWords(game).empty());
        game.ok("wait-scene ClassicGameEnd 15");
        game.ok("wait 3.5");  // the game end asks 3 s after it opens
        EXPECT_EQ(logHas(game, "Requesting Review"), c.asks);
        // The result is shared from here: the game's total, the player's rank among the two
        // players of this server (the same seeded game, so the same total) and a word found.
        game.ok("tap ShareButton");
        const auto shared = logLine(game, "Sharing: ");
        ASSERT_TRUE(shared);
        EXPECT_TRUE(std::regex_match(
            *shared, std::regex("Sharing: I scored [1-9][0-9]* points in a Lexitorn classic game, "
                                "rank [12], longest word [A-Z]{3,}\\. Play Lexitorn!")))
            << *shared;
        EXPECT_EQ(game.finish(), 0);
    }
}

}  // namespace

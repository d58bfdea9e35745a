// Typing on the hexagonal board in the real program: a solo game joined from the home screen
// of the real reference server, a word of the board typed letter by letter and ended with
// Enter, the way a player on a computer plays it.
#include <string>

#include "tests/apps/lexitorn/ScriptedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;

class BoardKeys : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.running()) << server_.log(); }

    test::TempDir data_{"lexitorn-e2e"};
    ReferenceServer server_{data_.path() / "server", 11};
};

void type(ScriptedGame& game, const std::string& letters) {
    for (char c : letters) game.ok(std::string("key ") + static_cast<char>(std::tolower(c)));
}

TEST_F(BoardKeys, ATypedWordIsTracedJudgedAndScored) {
    ScriptedGame game(data_.path() / "game", server_.url());
    for (const auto& command : test::kStartSoloGame) game.ok(command);
    ASSERT_FALSE(game.ok("state")["gameEnded"].get<bool>());

    Json state = game.ok("state");
    const auto words = state["words"];
    ASSERT_GE(words.size(), 2u);
    const std::string first = words[0], second = words[words.size() - 1];

    // A letter that no trace can begin with does nothing.
    std::string letters;
    for (const auto& l : state["boardletters"]) letters += l.get<std::string>();
    for (char c = 'A'; c <= 'Z'; ++c)
        if (letters.find(c) == std::string::npos) {
            type(game, std::string(1, c));
            break;
        }

    type(game, first);
    game.ok("key enter");
    game.ok("frames 2");
    state = game.ok("state");
    ASSERT_EQ(state["foundWords"].size(), 1u) << state["foundWords"].dump();
    EXPECT_EQ(state["foundWords"][0], first);
    const int afterFirst = state["score"];
    EXPECT_GT(afterFirst, 0);

    // The same word again is refused; another one scores on top.
    type(game, first);
    game.ok("key enter");
    type(game, second);
    game.ok("key enter");
    game.ok("frames 2");
    state = game.ok("state");
    EXPECT_EQ(state["foundWords"].size(), 2u) << state["foundWords"].dump();
    EXPECT_GT(state["score"].get<int>(), afterFirst);
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace

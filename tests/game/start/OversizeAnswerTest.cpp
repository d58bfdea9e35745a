// Answers larger than the game can show, from a scripted server on 127.0.0.1: each is refused
// on arrival with one error line and the join's dialog, nothing of it is used, and the home
// screen stays.
#include <string>
#include <vector>

#include "protocol/JoinClassicRequest.h"
#include "tests/game/start/StartFixture.h"

namespace game::testing {
namespace {

// Feeds the start screen answers that each break one size limit and checks that the refusal leaves
// no trace. For each case the scripted server is given a body, the matching button is pressed, and
// frames are pumped until the error dialog appears. The game state is copied before the press and
// compared afterwards, together with the scene, the log and the stored classic answer.
class OversizeAnswers : public StartTest {};

// A classic game of two fixture levels.
protocol::JoinClassicResponse classicGame() {
    protocol::JoinClassicResponse game;
    game.classic_games = std::vector<protocol::JoinClassicGame>{fixtureLevel(), fixtureLevel()};
    game.classic_roundcount = 2;
    game.classic_boardtime = 80;
    return game;
}

// `json` (an object) with a field the game does not know, so that it is `bytes` long.
std::string paddedTo(std::string json, std::size_t bytes) {
    // Drops the closing brace so a field can be added. That field starts with a comma, so the
    // object must already have at least one.
    json.pop_back();
    const std::string head = ",\"padding\":\"";
    // The 2 stands for the closing quote and brace. For {"a":1} and 30 bytes, 6 characters remain
    // after the brace is dropped and the head has 12, so 30 - 6 - 12 - 2 = 10 letters x are added.
    // The subtraction is unsigned, so bytes must not be smaller than the parts already there.
    json += head + std::string(bytes - json.size() - head.size() - 2, 'x') + "\"}";
    return json;
}

TEST_F(OversizeAnswers, AreRefusedWithOneErrorLineAndTheJoinsDialog) {
    protocol::JoinClassicResponse longRack = classicGame();
    (*longRack.classic_games)[0].classic_keyword = std::string(200000, 'A');
    // The oversized list sits in the second level, so a check of the first level alone would let
    // it through.
    protocol::JoinClassicResponse manyWords = classicGame();
    (*manyWords.classic_games)[1].classic_words.assign(100000, "CAT");
    protocol::JoinResponse manyBoardWords = contestAnswer("RUNNING", 120000, 15000, 10000, 0);
    manyBoardWords.words.assign(50000, "abc");
    protocol::JoinResponse longWord = contestAnswer("RUNNING", 120000, 15000, 10000, 0);
    // One letter more than the 19 that the error line names.
    longWord.words.push_back(std::string(20, 'a'));
    protocol::JoinResponse manyExtra = contestAnswer("RUNNING", 120000, 15000, 10000, 0);
    manyExtra.extrawords = std::vector<std::string>(20000, "abc");
    // 2 * 1024 * 1024 is 2097152, the number expected in the error line; 2 << 20 in the table is
    // the same size.
    const std::string bigBody =
        paddedTo(contestAnswer("RUNNING", 120000, 15000, 10000, 0).ToJSON(), 2 * 1024 * 1024);

    struct Case {
        const char* name;
        const char* path;
        std::string body;
        const char* fault;  // part of the one error line
        const char* dialogText;
    };
    // The cases keep pointers into these two strings, so both must outlive the table.
    const std::string connection = Globals.connectionerrTxt;
    const std::string words = "Could not get words, please check your internet connection!";
    const Case cases[] = {
        {"a rack of 200,000 letters", "/classic_join", longRack.ToJSON(),
         "rack has more than 6 letters", connection.c_str()},
        {"100,000 classic words", "/classic_join", manyWords.ToJSON(), "100000 words",
         connection.c_str()},
        {"a classic answer of 2 MiB", "/classic_join", paddedTo(classicGame().ToJSON(), 2 << 20),
         "2097152 bytes", connection.c_str()},
        {"50,000 contest words", "/join", manyBoardWords.ToJSON(), "50000 words",
         connection.c_str()},
        {"a contest word longer than the board", "/join", longWord.ToJSON(), "more than 19 letters",
         connection.c_str()},
        {"20,000 extra words", "/learner", manyExtra.ToJSON(), "20000 words", words.c_str()},
        {"a practice answer of 2 MiB", "/learner", bigBody, "2097152 bytes", words.c_str()},
    };
    Globals.firstGame = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.path, c.body);
        home();
        settle();
        // Cleared once the home screen has settled, so the single error line counted below belongs
        // to the join.
        log().clear();
        // Shared by the dialogs and kept between cases; blanking it shows that the text was set by
        // this one.
        dialogController::str = "";
        const auto gameBefore = Globals.classicGames;
        const auto wordsBefore = Globals.words;
        // Held as a std::string so that the comparisons below look at the text and not at
        // pointers.
        const std::string path = c.path;
        if (path == "/classic_join")
            script()->onPlayClassicBtnClick();
        else if (path == "/join")
            script()->join();
        else
            script()->onPlayStudentBtnClick();
        ASSERT_TRUE(pumpUntil([&] { return dialogWindow("ErrorDialog") != nullptr; }));
        // Gives a second error or a late scene change time to show up before the checks.
        settle();
        EXPECT_EQ(eng().sceneName(), "StartNew");
        EXPECT_EQ(dialogController::str, c.dialogText);
        ASSERT_EQ(log().errorCount(), 1);
        for (const auto& line : log().lines())
            if (line.level == engine::LogLevel::Error) {
                EXPECT_NE(line.text.find(c.fault), std::string::npos) << line.text;
            }
        EXPECT_EQ(Globals.classicGames, gameBefore);
        EXPECT_EQ(Globals.words, wordsBefore);
        EXPECT_EQ(engine::KeyValueStore::shared().getString("classicresponse", ""), "");
    }
}

}  // namespace
}  // namespace game::testing

// The contest scene against a server that answers as told: a game ranking that cannot be read
// leaves the local result and the word list, a next contest whose board is refused goes
// home with the connection dialog, a score answer that lags a newer word is not shown, and
// a post after the server's play phase is not sent again.
#include "game/widgets/TimerController.h"
#include "tests/game/contest/ContestFixture.h"
#include "tests/game/net/NetTestSupport.h"

namespace game::testing {
namespace {

class ContestCannedTest : public ContestTest {
  protected:
    void SetUp() override {
        ContestTest::SetUp();
        Globals.server = canned_.base();
        canned_.reply("/score_submit", {200, R"({"elapsedtime":900,"state":"RUNNING"})"});
        // 2 s of play, 0.5 s of scores.
        useBoardOfA(2000, 500, 5000);
    }
    RecordingServer canned_;
};

TEST_F(ContestCannedTest, AnUnreadableRankingAndARefusedNextBoard) {
    canned_.reply("/gamerank", {200, "this is not a ranking"});
    ASSERT_TRUE(d().loadScene("Game2020"));
    frame();
    ASSERT_NE(script(), nullptr);
    trace("AAA");
    EXPECT_EQ(Globals.score, 3);
    ASSERT_TRUE(pumpUntil([&] { return script()->rankShown; }, 5 * 30));
    EXPECT_FALSE(script()->result.place.has_value());
    EXPECT_EQ(textOf(script()->resultScore), "Points: 3");
    EXPECT_EQ(textOf(script()->resultLoading), Globals.couldnotconnectTxt);
    EXPECT_FALSE(script()->rankFrame->activeInHierarchy());
    EXPECT_TRUE(script()->wordListFrame->activeInHierarchy());
    EXPECT_EQ(script()->wordList->itemCount(), 1);
    EXPECT_TRUE(script()->nextButton->object().activeInHierarchy());
    // Once the next cycle has opened, the button says only what it does.
    auto* caption = script()->nextButton->object().getComponentInChildren<engine::ui::Text>();
    EXPECT_NE(caption->text(), contest::gameSceneScript2020::kNextTxt);
    run(5.5);
    EXPECT_EQ(caption->text(), contest::gameSceneScript2020::kNextTxt);
    EXPECT_EQ(textOf(script()->timer->timerLabel), "00:00");

    // The next contest's answer brings a board of 18 letters: one error line, the connection
    // dialog, and its button goes home.
    canned_.reply("/join", {200, R"({"state":"RUNNING","conquesttime":30000,"scoretime":1000,)"
                                 R"("ranktime":1000,"elapsedtime":10,"bestscore":-1,)"
                                 R"("boardletters":["A","A","A","A","A","A","A","A","A","A",)"
                                 R"("A","A","A","A","A","A","A","A"],"words":["AAA"],)"
                                 R"("keywordpath":["1","2","3"]})"});
    const int errors = log().errorCount();
    tapOn(eng().find("NextButton"));
    ASSERT_TRUE(pumpUntil([&] { return openDialogWindow() != nullptr; }));
    EXPECT_EQ(dialogController::str, Globals.connectionerrTxt);
    EXPECT_EQ(log().errorCount(), errors + 2);  // the refused answer, and the scene's line
    EXPECT_EQ(eng().sceneName(), "Game2020");
    openDialogWindow()->buttonClicked(0);
    ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
}

TEST_F(ContestCannedTest, AScoreAnswerThatLagsANewerWordIsNotShown) {
    useBoardOfA(20000, 500, 5000);
    Globals.words = {"AAA", "AAAA"};
    // The server's count after the first word alone (AAA: 3 points).
    canned_.reply("/score_submit", {200, R"({"elapsedtime":900,"state":"RUNNING","score":3})"});
    canned_.hold("/score_submit");
    ASSERT_TRUE(d().loadScene("Game2020"));
    frame();
    ASSERT_NE(script(), nullptr);
    trace("AAA");
    ASSERT_TRUE(pumpUntil([&] { return canned_.count() == 1; }));
    trace("AAAA");  // found while the first post waits
    EXPECT_TRUE(script()->submitPending());
    EXPECT_EQ(textOf(script()->pointsTxt), "7");
    // The first answer comes; the second post (both words) goes out right after it.
    canned_.release();
    ASSERT_TRUE(pumpUntil([&] { return canned_.count() == 2; }));
    EXPECT_EQ(script()->play()->score(), 7);
    EXPECT_EQ(textOf(script()->pointsTxt), "7");
    std::string words;
    const auto posts = canned_.received();
    for (const auto& [name, value] : posts.back().fields)
        if (name == "words") words = value;
    EXPECT_EQ(words, "AAA,AAAA");
}

TEST_F(ContestCannedTest, APostAfterThePlayPhaseIsNotSentAgain) {
    canned_.reply("/score_submit", {409, R"({"error":"the play phase is over"})"});
    ASSERT_TRUE(d().loadScene("Game2020"));
    frame();
    ASSERT_NE(script(), nullptr);
    trace("AAA");
    ASSERT_TRUE(pumpUntil([&] { return canned_.count() == 1 && !script()->submitInFlight(); }));
    EXPECT_FALSE(script()->submitPending());
    // Neither the last try before the end of play nor the end itself posts it again.
    ASSERT_TRUE(pumpUntil([&] { return script()->rankShown; }, 5 * 30));
    std::size_t posts = 0;
    for (const auto& r : canned_.received()) posts += r.target == "/score_submit" ? 1 : 0;
    EXPECT_EQ(posts, 1u);
    EXPECT_FALSE(script()->submitPending());
}

}  // namespace
}  // namespace game::testing

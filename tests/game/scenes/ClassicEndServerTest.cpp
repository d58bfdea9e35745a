// The classic end screens' exchanges: the game end's score submission and the joins of a new
// game against the reference server on 127.0.0.1, and the score answers the server may send
// (or that something in between may mangle) from a recording server with canned answers.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RecyclingListView.h"
#include "game/classic/ClassicGameEnd.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/widgets/listitemRankController.h"
#include "tests/game/classic/ClassicFixture.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/ReferenceServer.h"
#include "tests/support/TempDir.h"

namespace game::testing {
namespace {

class ClassicEndExchange : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        // The one-time start-up chooses the server from the settings; the tests point it after.
        Globals.initialize();
        engine::Object* sender = eng().createObject("sender");
        sender->dontDestroyOnLoad();
        rest_ = sender->addComponent<REST2020>();
    }

    // Steps frames, letting transfers progress, until `done` holds (at most `frames` frames
    // and 10 ms of waiting for each).
    bool pumpUntil(const std::function<bool()>& done, int frames = 500) {
        for (int i = 0; i < frames && !done(); ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }

    // The state the last level of a game leaves: 5 target words, 3 bonus, 2 rare, 40 s left
    // and 800 points before: 960 in all.
    void leaveLastLevel() {
        Globals.CLMaxLevels = 10;
        Globals.CLcurrentLevel = 10;
        Globals.CLtargetCnt = 5;
        Globals.CLbonusCnt = 3;
        Globals.CLrareCnt = 2;
        Globals.CLremTime = 40;
        Globals.CLTARGETPTS = 10;
        Globals.CLBONUSPTS = 10;
        Globals.CLRAREPTS = 20;
        Globals.CLTIMEPTS = 1;
        Globals.CLprevPoints = 800;
    }
    void openGameEnd() {
        ASSERT_TRUE(d().loadScene("ClassicGameEnd"));
        d().step();
        ASSERT_EQ(eng().sceneName(), "ClassicGameEnd");
    }
    engine::ui::RecyclingListView* list() {
        return eng().findComponent<engine::ui::RecyclingListView>();
    }
    std::vector<std::string> boardNames() const {
        std::vector<std::string> out;
        for (const RankInfo& r : Globals.cl_leaderboard)
            out.push_back(r.name + " " + std::to_string(r.score) + " #" + std::to_string(r.rank));
        return out;
    }
    int storedPrevTotal() const {
        return engine::KeyValueStore::shared().getInt("clprevtotal", -1);
    }

    REST2020* rest_ = nullptr;
    Requests requests_;
};

class ClassicEndServerTest : public ClassicEndExchange {
  protected:
    void SetUp() override {
        ClassicEndExchange::SetUp();
        std::string error;
        server_ = test::startReferenceServer(data_.path(), 2026, error);
        ASSERT_TRUE(server_) << error;
        Globals.server = test::baseOf(*server_);
    }
    void TearDown() override {
        if (server_) server_->stop();
        ClassicEndExchange::TearDown();
    }

    // One exchange through the game's own runner; true when an answer came.
    template <class Send>
    bool answered(Send send) {
        bool done = false;
        send([&](engine::net::WebRequest&) { done = true; },
             [&](engine::net::WebRequest& r) { ADD_FAILURE() << r.error(), done = true; });
        return pumpUntil([&] { return done; });
    }
    // Registers the player and has the server issue a classic game to them.
    void joinAs(const std::string& id, const std::string& name) {
        Globals.id = id;
        Globals.playername = name;
        ASSERT_TRUE(
            answered([&](auto ok, auto err) { requests_.RegisterplayerRequest(rest_, ok, err); }));
        ASSERT_TRUE(
            answered([&](auto ok, auto err) { requests_.ClassicJoinRequest(rest_, ok, err); }));
    }
    void submitAs(const std::string& id, const std::string& name, int score) {
        joinAs(id, name);
        ASSERT_TRUE(answered([&](auto ok, auto err) {
            requests_.ClassicScoreSubmitRequest(rest_, score, ok, err);
        }));
    }

    test::TempDir data_{"lexitorn-classic-end"};
    std::unique_ptr<server::http::GameServer> server_;
};

TEST_F(ClassicEndServerTest, TheGameEndSubmitsTheTotalAndShowsTheSortedLeaderboard) {
    submitAs("player-50", "Fifty", 50);
    submitAs("player-70", "Seventy", 70);
    joinAs("player-me", "Mira");
    engine::KeyValueStore::shared().setInt("clprevtotal", 500);
    leaveLastLevel();
    openGameEnd();
    EXPECT_EQ(textOf("totalPts"), "960");
    EXPECT_EQ(textOf("prevTotalTxt"), "500");
    ASSERT_TRUE(pumpUntil([&] { return textOf("playerrank") != "-"; }));

    // The server recorded 960 and ranks the player first of three.
    EXPECT_EQ(textOf("playerrank"), "1.");
    EXPECT_EQ(textOf("playerpoints"), "960");
    EXPECT_EQ(textOf("newTotal"), "960");
    EXPECT_EQ(storedPrevTotal(), 960);
    EXPECT_EQ(boardNames(),
              (std::vector<std::string>{"Mira 960 #1", "Seventy 70 #2", "Fifty 50 #3"}));
    d().step();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->livePositions(), (std::vector<int>{0, 1, 2}));
    auto* first = list()->rowAt(0)->getComponent<listitemRankController>();
    auto* second = list()->rowAt(1)->getComponent<listitemRankController>();
    EXPECT_EQ(first->nameTxt->text(), "Mira");
    EXPECT_TRUE(first->medal1->activeSelf());
    EXPECT_EQ(first->item->sprite(), first->bg_sprites[1]) << "the player's own row is marked";
    EXPECT_EQ(second->pointsTxt->text(), "70");
    EXPECT_TRUE(second->medal2->activeSelf());
    EXPECT_EQ(second->item->sprite(), second->bg_sprites[0]);

    // The next game end shows the stored total as the previous one before the answer comes.
    joinAs("player-me", "Mira");
    leaveLastLevel();
    Globals.CLprevPoints = 0;  // 160 this time
    openGameEnd();
    EXPECT_EQ(textOf("prevTotalTxt"), "960");
    EXPECT_EQ(textOf("totalPts"), "160");
    ASSERT_TRUE(pumpUntil([&] { return textOf("playerrank") != "-"; }));
    EXPECT_EQ(storedPrevTotal(), std::stoi(textOf("newTotal")));
}

TEST_F(ClassicEndServerTest, AfterTheLastLevelContinueAndRestartStartANewGame) {
    struct Case {
        const char* screen;
        const char* button;
        const char* next;
    };
    for (const Case c : {Case{"ClassicGameEnd", "RestartButton", "ClassicGame"},
                         Case{"ClassicLevelEndSuccess", "ContinueButton", "ClassicGame"},
                         Case{"ClassicLevelEndUntimed", "ContinueButton", "ClassicGameUntimed"},
                         Case{"ClassicLevelEndFail", "RestartButton", "ClassicGame"}}) {
        SCOPED_TRACE(c.screen);
        joinAs("player-new-game", "New Game");
        // A game of 10 rounds of which only 3 levels are held, all of them played.
        useGame({fixtureLevel(), fixtureLevel(), fixtureLevel()});
        leaveLastLevel();
        Globals.CLcurrentLevel = 3;
        engine::KeyValueStore::shared().setString("classicresponse", "");
        ASSERT_TRUE(d().loadScene(c.screen));
        d().step();
        tapOn(eng().find(c.button));
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == c.next; }));
        d().step();
        // The server's game, from its first level, with no points carried.
        EXPECT_EQ(Globals.CLcurrentLevel, 1);
        EXPECT_EQ(Globals.CLprevPoints, 0);
        ASSERT_TRUE(Globals.classicGames);
        EXPECT_EQ(static_cast<int>(Globals.classicGames->size()), Globals.CLMaxLevels);
        EXPECT_NE(level(), nullptr) << "the new game's first level was refused";
        EXPECT_FALSE(engine::KeyValueStore::shared().getString("classicresponse", "").empty());
    }
}

// Score answers the game end may receive, from a recording server.
class ClassicScoreAnswerTest : public ClassicEndExchange {
  protected:
    void SetUp() override {
        ClassicEndExchange::SetUp();
        Globals.server = answers_.base();
        Globals.id = "me";
    }
    // Opens the game end with `body` as the score answer and waits until it has arrived.
    void answerWith(const std::string& body, int status = 200) {
        answers_.reply("/classic_score_submit", {status, body});
        const std::size_t before = answers_.count();
        leaveLastLevel();
        openGameEnd();
        // The runner's routine ends once the answer has been handled.
        ASSERT_TRUE(
            pumpUntil([&] { return answers_.count() > before && eng().routineCount() == 0; }));
        d().step();
    }
    RecordingServer answers_;
};

TEST_F(ClassicScoreAnswerTest, TheRankTheTotalsAndTheOrderOfTheRows) {
    struct Case {
        const char* body;
        const char* rank;
        const char* points;
        std::vector<std::string> board;
    };
    const Case cases[] = {
        {R"({"playerrank":0,"playerpoints":0,"score":[]})", "?", "0", {}},
        {R"({"playerrank":12,"playerpoints":960,"score":[
            {"_id":"a","playername":"A","clbestcscore":50},
            {"_id":"b","playername":"B","clbestcscore":70},
            {"_id":"c","playername":"C","clbestcscore":60}]})",
         "12.",
         "960",
         {"B 70 #1", "C 60 #2", "A 50 #3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        answerWith(c.body);
        EXPECT_EQ(textOf("playerrank"), c.rank);
        EXPECT_EQ(textOf("playerpoints"), c.points);
        EXPECT_EQ(textOf("newTotal"), c.points);
        EXPECT_EQ(storedPrevTotal(), std::stoi(c.points));
        EXPECT_EQ(boardNames(), c.board);
        EXPECT_EQ(list()->liveRowCount(), static_cast<int>(c.board.size()));
    }
    // The submission carried the game's total.
    const auto sent = answers_.received();
    ASSERT_FALSE(sent.empty());
    bool scoreSent = false;
    for (const auto& [name, value] : sent.back().fields)
        if (name == "score") scoreSent = value == "960";
    EXPECT_TRUE(scoreSent);
}

TEST_F(ClassicScoreAnswerTest, AnAnswerThatCannotBeReadChangesNothing) {
    Globals.cl_leaderboard = {RankInfo("Old", 10, "o")};
    engine::KeyValueStore::shared().setInt("clprevtotal", 500);
    for (const char* body :
         {"<html>Bad Gateway</html>", R"({"playerrank":"first","playerpoints":960})", ""}) {
        SCOPED_TRACE(body);
        log().clear();
        answerWith(body, 502);
        EXPECT_EQ(log().errorCount(), 1);
        EXPECT_EQ(textOf("playerrank"), "-");
        EXPECT_EQ(textOf("newTotal"), "-");
        EXPECT_EQ(storedPrevTotal(), 500);
        EXPECT_EQ(boardNames(), std::vector<std::string>{"Old 10 #1"});
    }
    // The screen is still usable.
    tapOn(eng().find("HomeButton"));
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(ClassicScoreAnswerTest, AnAnswerAfterThePlayerLeftIsDropped) {
    engine::KeyValueStore::shared().setInt("clprevtotal", 500);
    answers_.reply("/classic_score_submit", {200, R"({"playerrank":3,"playerpoints":960})"});
    answers_.hold("/classic_score_submit");
    leaveLastLevel();
    openGameEnd();
    ASSERT_TRUE(pumpUntil([&] { return answers_.count() > 0; }));
    tapOn(eng().find("HomeButton"));
    d().step();
    ASSERT_EQ(eng().sceneName(), "StartNew");
    answers_.release();
    pumpUntil([] { return false; }, 40);
    EXPECT_EQ(storedPrevTotal(), 500);
    EXPECT_TRUE(Globals.cl_leaderboard.empty());
    EXPECT_EQ(log().errorCount(), 0);
}

}  // namespace
}  // namespace game::testing

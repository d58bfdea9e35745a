// The leaderboard "Globalrank2020" and the profile "Profile2020" against the reference server
// after contest cycles, and against canned answers: empty, unreadable and hostile ones, and
// no answer at all.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/RecyclingListView.h"
#include "game/ranks/globalrankSceneScript2020.h"
#include "game/ranks/profileSceneScript2020.h"
#include "game/widgets/dialogController.h"
#include "game/widgets/listitemRankController.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/game/ranks/RankScreenFixture.h"

namespace game::testing {
namespace {

engine::ui::RecyclingListView* listView(engine::Engine& e) {
    return e.findComponent<engine::ui::RecyclingListView>();
}

// A null object gives null instead of a crash, so an ASSERT_NE on the result catches a missing row
// object as well as a missing controller.
listitemRankController* rowIn(engine::Object* o) {
    return o ? o->getComponentInChildren<listitemRankController>(true) : nullptr;
}

class RankScreensServerTest : public RankScreenTest {
  protected:
    // The base SetUp runs Globals.initialize(), so the address is written after it, where that
    // call cannot overwrite it.
    void SetUp() override {
        RankScreenTest::SetUp();
        Globals.server = contest_.base();
    }
    ContestServer contest_;
};

TEST_F(RankScreensServerTest, LeaderboardShowsTheServersTopFiftyAndTheOwnPlace) {
    contest_.playCycles(3, 55);
    // No cycle is played between this request and the screen's own, so both should see the same
    // standings.
    const auto answer = protocol::GlobalrankResponse::CreateFromJSON(
        contest_.post("/globalrank", {{"_id", "me"}}).body);
    ASSERT_TRUE(answer);
    // "me", Ann and Bob plus p0 to p54 make 58 distinct ids, eight more than the answer carries,
    // so the list has really been cut.
    ASSERT_EQ(answer->score.size(), 50u) << "58 players played";

    openAndSettle("Globalrank2020");
    EXPECT_FALSE(shown("Spinner"));
    EXPECT_FALSE(shown("Notice"));
    ASSERT_EQ(Globals.leaderboard.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(Globals.leaderboard[i].name, answer->score[i].playername.value_or("?"));
        EXPECT_EQ(Globals.leaderboard[i].score, answer->score[i].points);
        EXPECT_EQ(Globals.leaderboard[i].rank, static_cast<int>(i) + 1);
    }
    auto* view = listView(eng());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->itemCount(), 50);
    // The first row holds the best player with the gold medal.
    engine::Object* first = view->rowAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rowIn(first)->nameTxt->text(), answer->score[0].playername.value_or(""));
    EXPECT_TRUE(rowIn(first)->medal1->activeSelf());
    // The player found every word first in every cycle: the best place, pinned below.
    auto* own = rowIn(eng().find("OwnRow"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(answer->playerrank, 1);
    EXPECT_EQ(own->rank->text(), "1");
    EXPECT_TRUE(own->medal1->activeSelf());
    EXPECT_EQ(own->pointsTxt->text(), std::to_string(answer->playerpoints));
    EXPECT_EQ(own->nameTxt->text(), "gs_mira42k");
    EXPECT_EQ(own->item->sprite(), own->bg_sprites[1]);
    EXPECT_EQ(log().errorCount(), 0);

    // Scrolled to the end, the last row is the fiftieth, never a row past the list.
    view->setScrollPosition(view->maxScroll());
    d().step();
    const auto live = view->livePositions();
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live.back(), 49);
    EXPECT_EQ(rowIn(view->rowAt(49))->rank->text(), "50");

    // Back goes home.
    tapOn(eng().find("BackButton"));
    d().step();
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(RankScreensServerTest, ProfileShowsTheCountersOfPlayedCyclesAsBadges) {
    contest_.playCycles(6, 0);
    const auto answer = protocol::ProfileResponse::CreateFromJSON(
        contest_
            .post("/profile", {{"_id", "me"}, {"playername", "gs_mira42k"}, {"fbid", "notdefined"}})
            .body);
    ASSERT_TRUE(answer);
    ASSERT_GE(answer->mastercount, 5) << "six won cycles earn the first Master badge";
    // The classic total comes from the local store, not from the contest server, so it is written
    // before the screen opens.
    engine::KeyValueStore::shared().setInt("clprevtotal", 4210);

    openAndSettle("Profile2020");
    EXPECT_EQ(textOf("playername"), "gs_mira42k");
    EXPECT_EQ(textOf("playerrank"), std::to_string(answer->playerrank) + ".");
    EXPECT_EQ(textOf("playerpoints"), std::to_string(answer->points));
    EXPECT_EQ(textOf("classicTotal"), "4210");
    EXPECT_EQ(Globals.masterCount, answer->mastercount);
    // Three badges share a counter, in this order: (t - 1) / 3 gives 0 for badges 1 to 3, 1 for 4
    // to 6, 2 for 7 to 9 and 3 for 10 to 12. Reordering the array would check badges against the
    // wrong counter.
    const int counters[] = {answer->huntercount, answer->mastercount, answer->legendcount,
                            answer->boardrecordcount};
    for (int t = 1; t <= 12; ++t) {
        const int c = counters[(t - 1) / 3];
        const int target = Globals.conditions[static_cast<std::size_t>(t)];
        // Reaching the target exactly already earns the badge: with a target of 10, a count of 10
        // gives "tick" and 9 gives "9/10".
        EXPECT_EQ(badgeShows(t),
                  c >= target ? "tick" : std::to_string(c) + "/" + std::to_string(target))
            << "badge " << t;
    }
    EXPECT_EQ(textOf("BadgeInfoText1"), "Win bonus points by completing");
    EXPECT_EQ(log().errorCount(), 0);

    // The phone's back key goes home, as the back button does.
    audio().clear();
    d().keyDown(engine::Key::Escape);
    d().step();
    d().keyUp(engine::Key::Escape);
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
    // The recorded sounds were cleared before the key press, so this counts that press alone and
    // shows that it acted once.
    EXPECT_EQ(plays("buttonClick"), 1);
}

TEST_F(RankScreensServerTest, TheHomeScreensButtonsLeadToBothScreensAndBack) {
    contest_.playCycles(1, 3);
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c :
         {Case{"LeaderboardButton", "Globalrank2020"}, Case{"ProfileButton", "Profile2020"}}) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(d().loadScene("StartNew"));
        d().step();
        // The button may not exist yet after one frame, so frames run until it is found; tapOn()
        // would otherwise get a null object.
        ASSERT_TRUE(pumpUntil([&] { return eng().find(c.button) != nullptr; }));
        tapOn(eng().find(c.button));
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == c.scene; }));
        d().step();  // the screen starts and asks
        ASSERT_TRUE(pumpUntil([&] { return screen() && !screen()->loading(); }));
        EXPECT_FALSE(shown("Notice"));
        tapOn(eng().find("BackButton"));
        ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "StartNew"; }));
    }
    // Filled by the first pass and still there after the profile visit: opening the other screen
    // must not drop the ranking.
    EXPECT_EQ(Globals.leaderboard.size(), 6u);  // me, Ann, Bob and three more
    EXPECT_EQ(Globals.playerrank, "1");
}

// Canned answers from a recording server.
class RankScreenAnswersTest : public RankScreenTest {
  protected:
    void SetUp() override {
        RankScreenTest::SetUp();
        Globals.server = answers_.base();
    }
    RecordingServer answers_;
};

// An answer is taken as a whole or not at all. Odd values inside a readable answer are softened
// without an error; an unreadable one logs one error, shows a notice and leaves the earlier list
// in place.
TEST_F(RankScreenAnswersTest, HostileLeaderboardAnswersLeaveAReadableScreen) {
    // The doubled backslash puts a JSON escape into the reply as plain characters, so the control
    // character appears only once the client has parsed it.
    const std::string longName = "\\u001b[31m" + std::string(500, 'M');
    struct Case {
        const char* what;
        Reply reply;
        int rows;            // Globals.leaderboard afterwards; -1: as before
        const char* notice;  // null: hidden
        int errors;
        const char* ownRank;
    };
    // The first case mixes a negative place, an overlong name, a name with a bell and a line
    // break, and an empty object, which still counts as a row: hence 3. 4294967296 is 2 to the
    // 32nd, beyond the int limit of 2147483647, and one such number refuses the whole answer.
    const Case cases[] = {
        {"good rows, a negative own place",
         {200, R"({"playerrank":-7,"playerpoints":12,"score":[{"_id":"a","playername":")" +
                   longName +
                   R"(","points":90},{"playername":"Li\u0007ne\nbreak","points":80},{}]})"},
         3,
         nullptr,
         0,
         "-"},
        {"no rows",
         {200, R"({"playerrank":0,"playerpoints":0})"},
         0,
         globalrankSceneScript2020::kEmptyTxt,
         0,
         "-"},
        {"points outside 32 bits",
         {200, R"({"playerrank":1,"score":[{"_id":"a","playername":"A","points":4294967296}]})"},
         -1,
         globalrankSceneScript2020::kUnreadableTxt,
         1,
         "-"},
        {"a place outside 32 bits",
         {200, R"({"playerrank":-9999999999,"score":[]})"},
         -1,
         globalrankSceneScript2020::kUnreadableTxt,
         1,
         "-"},
        {"rows not a list",
         {200, R"({"score":{"a":1}})"},
         -1,
         globalrankSceneScript2020::kUnreadableTxt,
         1,
         "-"},
        {"not JSON",
         {200, "<html>busy</html>"},
         -1,
         globalrankSceneScript2020::kUnreadableTxt,
         1,
         "-"},
        {"empty body", {200, ""}, -1, globalrankSceneScript2020::kUnreadableTxt, 1, "-"},
        {"server error",
         {500, R"({"error":"store"})"},
         -1,
         globalrankSceneScript2020::kUnreadableTxt,
         1,
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What an earlier visit left: a failed answer must keep it.
        Globals.leaderboard = {RankInfo("Kept", 5, "k")};
        answers_.reply("/globalrank", c.reply);
        log().clear();
        openAndSettle("Globalrank2020");
        // A refused answer is written as -1 rows and must leave the single "Kept" entry, so 1 is
        // expected; a readable answer without rows really empties the list to 0.
        EXPECT_EQ(static_cast<int>(Globals.leaderboard.size()), c.rows < 0 ? 1 : c.rows);
        EXPECT_EQ(log().errorCount(), c.errors);
        EXPECT_EQ(shown("Notice"), c.notice != nullptr);
        if (c.notice) {
            EXPECT_EQ(textOf("Notice"), c.notice);
        }
        EXPECT_FALSE(shown("Spinner"));
        // A place below 1 is drawn as "-". The case with points out of range says place 1, yet "-"
        // is expected there too, since nothing of a refused answer may be used.
        EXPECT_EQ(rowIn(eng().find("OwnRow"))->rank->text(), c.ownRank);
        auto* view = listView(eng());
        EXPECT_EQ(view->itemCount(), static_cast<int>(Globals.leaderboard.size()));
        for (int p : view->livePositions()) {
            auto* row = view->rowAt(p)->findChild("bg")->findChild("namex");
            const std::string name = row->getComponent<engine::ui::Text>()->text();
            EXPECT_EQ(name.find_first_of("\x1b\x07\n"), std::string::npos) << name;
            EXPECT_LT(name.size(), 60u) << "cut to the row";
        }
    }
    EXPECT_EQ(Globals.leaderboard.size(), 1u);
}

TEST_F(RankScreenAnswersTest, NoConnectionShowsTheDialogAndRetryAsksAgain) {
    answers_.reply("/globalrank", {200, R"({"playerrank":2,"playerpoints":40,"score":[]})"});
    Globals.server = "http://127.0.0.1:1";  // nothing listens there
    openAndSettle("Globalrank2020");
    engine::Object* window = eng().find("DialogWindow");
    ASSERT_NE(window, nullptr);
    d().step();
    EXPECT_EQ(textOf("DialogWindow"), Globals.connectionerrTxt);
    EXPECT_EQ(textOf("Notice"), globalrankSceneScript2020::kOfflineTxt);
    EXPECT_FALSE(shown("Spinner"));

    // The server is back: "Retry" (button 1) asks again and fills the screen.
    Globals.server = answers_.base();
    window->getComponent<dialogController>()->notifyAndClose(1);
    // The first attempt went to the dead port and never reached answers_, so the first request
    // counted here is the retry itself.
    ASSERT_TRUE(pumpUntil([&] { return answers_.count() == 1 && !screen()->loading(); }));
    d().step();
    EXPECT_EQ(rowIn(eng().find("OwnRow"))->rank->text(), "2");
    // The reply has a place but no rows, so the notice stays; its change from the offline text to
    // the empty one shows that the new answer was used.
    EXPECT_EQ(textOf("Notice"), globalrankSceneScript2020::kEmptyTxt);
    EXPECT_EQ(eng().find("DialogWindow"), nullptr);
}

TEST_F(RankScreenAnswersTest, BadgesShowProgressOrTickAndTheirLinesOnTouch) {
    answers_.reply(
        "/profile",
        {200,
         R"({"playerrank":4,"points":880,"huntercount":0,"mastercount":20,"legendcount":7,"boardrecordcount":1600})"});
    openAndSettle("Profile2020");
    // The counters stop at different levels: 20 passes two Master targets and leaves "20/50", 7
    // passes one target of its group, and 1600 passes all three. The vector starts at 0 while
    // badges start at 1, hence expected[t - 1].
    const std::vector<std::string> expected = {"0/10", "0/100", "0/500", "tick", "tick", "20/50",
                                               "tick", "7/20",  "7/50",  "tick", "tick", "tick"};
    for (int t = 1; t <= 12; ++t) EXPECT_EQ(badgeShows(t), expected[t - 1]) << "badge " << t;
    EXPECT_EQ(textOf("playerrank"), "4.");
    // An earned badge wears its level's look.
    auto* own = badge(5)->object().getComponent<engine::ui::Image>();
    EXPECT_EQ(own->sprite(), badge(5)->stateSprites[5]);

    // The shared lines explain the badges until one is touched.
    EXPECT_EQ(textOf("BadgeInfoText1"), "Win bonus points by completing");
    EXPECT_EQ(textOf("BadgeInfoText2"), "the following tasks.");
    EXPECT_EQ(textOf("BadgeInfoText3"), "Click on the badges for more info.");
    struct Touch {
        int type;
        const char *l1, *l2, *l3;
    };
    // The touches come from three different groups, so the ring has to move and all three lines
    // have to be replaced each time. The 50 and the 10 in the texts match the "20/50" and "0/10"
    // expected above.
    for (const Touch& t : {Touch{10, "Leader Bronze:", "Have the best board score 100 times,",
                                 "Win 4000 rank points"},
                           Touch{6, "Master Gold:", "Win 50 games,", "Win 12000 rank points"},
                           Touch{1, "Hunter Bronze:", "Find the longest word in a game 10 times,",
                                 "Win 3000 rank points"}}) {
        tapOn(&badge(t.type)->object());
        d().step();
        // The ring sits behind the touched badge.
        engine::Object* ring = eng().find("BadgeSelection");
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->parent(), badge(t.type)->object().parent());
        EXPECT_EQ(ring->siblingIndex(), 0);
        EXPECT_LT(std::abs(ring->position().x - badge(t.type)->object().position().x), 0.01f);
        EXPECT_EQ(textOf("BadgeInfoText1"), t.l1);
        EXPECT_EQ(textOf("BadgeInfoText2"), t.l2);
        EXPECT_EQ(textOf("BadgeInfoText3"), t.l3);
    }
    EXPECT_EQ(log().errorCount(), 0);
}

// Two guards are told apart here: a readable answer has its negative counters stored as 0, while
// after an unreadable one the badge itself must draw a negative counter left from before as 0.
TEST_F(RankScreenAnswersTest, HostileProfileCountersCountAsNothing) {
    struct Case {
        const char* what;
        int before;  // the Hunter counter the start screen last read
        Reply reply;
        const char* rank;
        const char* badge1;
        int errors;
    };
    // 99999999999 does not fit an int, so that answer is refused and the earlier 4 stays as
    // "4/10". "[1,2]" is valid JSON but not an object; it is refused too, and the earlier -4 has
    // to read "0/10".
    const Case cases[] = {
        {"negative counters and place",
         4,
         {200, R"({"playerrank":-1,"points":-5,"huntercount":-3,"mastercount":-99})"},
         "-",
         "0/10",
         0},
        {"counter outside 32 bits", 4, {200, R"({"huntercount":99999999999})"}, "-", "4/10", 1},
        {"a negative counter kept from before", -4, {200, "[1,2]"}, "-", "0/10", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals.hunterCount = c.before;
        answers_.reply("/profile", c.reply);
        log().clear();
        openAndSettle("Profile2020");
        EXPECT_EQ(textOf("playerrank"), c.rank);
        EXPECT_EQ(badgeShows(1), c.badge1);
        EXPECT_EQ(log().errorCount(), c.errors);
        if (c.errors == 0) {
            EXPECT_EQ(Globals.hunterCount, 0);
            EXPECT_EQ(Globals.masterCount, 0);
        }
    }
}

}  // namespace
}  // namespace game::testing

// The classic level end screens, the game end and the leaderboard row, played on the headless
// driver. The score and join exchanges with a server are in
// tests/game/scenes/ClassicEndServerTest.cpp; here the base address is a closed port.
#include <chrono>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/services/CallRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RecyclingListView.h"
#include "game/classic/ClassicGameEnd.h"
#include "game/classic/ClassicLevelEndFail.h"
#include "game/classic/ClassicLevelEndSuccess.h"
#include "game/classic/ClassicLevelEndUntimed.h"
#include "game/classic/ContentFillerCLRank.h"
#include "game/scenes/ClassicEndScenes.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/services/CustomReviewMgr.h"
#include "game/widgets/listitemRankController.h"
#include "game/widgets/topinfoController.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

using engine::services::CallRecord;

// What the level scene leaves for the end screens.
struct Level {
    // Each default is non-zero, so a term that a screen leaves out or adds by mistake changes the
    // total. Tests override just the fields they care about.
    int level = 3, levels = 10;
    int targets = 4, bonus = 2, rare = 1;
    int secondsLeft = 35;
    int previous = 150;
};

// Plays the end screens without playing a level. A test first calls leave() to write the counters
// into Globals, then open() to load the screen, whose script reads them in its first frame. The
// order matters, because the screens add up the totals and change Globals as they start. Adverts
// and reports are checked through the shared CallRecord, sounds through the recording audio
// device.
class ClassicEndTest : public ClassicTest {
  protected:
    void SetUp() override {
        // The base setup comes first, as it opens the world and starts the driver. The address is
        // set after initialize(), so nothing done there can replace it.
        ClassicTest::SetUp();
        Globals.initialize();
        // Nothing listens here: a request fails at once and reaches its error handler.
        Globals.server = "http://127.0.0.1:9";
        // The record is shared by the whole process, so calls from an earlier test would otherwise
        // be counted here.
        CallRecord::shared().clear();
    }

    // Ten fixture levels, `l.level` of them played, and the counters of the last one.
    void leave(const Level& l) {
        // Has to come first: useGame() sets CLMaxLevels from the list and zeroes the current level
        // and the previous points, which the lines below then fill in.
        useGame(std::vector<protocol::JoinClassicGame>(10, fixtureLevel()));
        Globals.CLMaxLevels = l.levels;
        Globals.CLcurrentLevel = l.level;
        Globals.CLtargetCnt = l.targets;
        Globals.CLbonusCnt = l.bonus;
        Globals.CLrareCnt = l.rare;
        Globals.CLremTime = l.secondsLeft;
        Globals.CLprevPoints = l.previous;
        // Not zero, so that a test can tell a screen that keeps the hints (success) from one that
        // clears them (fail, game end).
        Globals.CLremainingHintCount = 2;
    }
    // Loads the screen and runs its first frame, in which its script starts.
    void open(const char* scene) {
        // A failed ASSERT leaves just this helper, not the test that called it, so the checks
        // after open() still run.
        ASSERT_TRUE(d().loadScene(scene));
        d().step();
        ASSERT_EQ(eng().sceneName(), scene);
    }
    int interstitials() const { return CallRecord::shared().count("ads", "showInterstitial"); }
    // Gives the first argument of each matching report. at() throws if a report was recorded
    // without arguments, which fails the test instead of reading past the end.
    std::vector<std::string> reports(std::string_view operation) const {
        std::vector<std::string> out;
        for (const auto& c : CallRecord::shared().callsTo("publisherAnalytics"))
            if (c.operation == operation) out.push_back(c.arguments.at(0));
        return out;
    }
    float progress() {
        return eng().find("progress")->getComponent<engine::ui::Image>()->fillAmount();
    }
    bool eventSent(const std::string& name) const {
        return std::find(events().begin(), events().end(), name) != events().end();
    }
    // A missing banner gives a marker text, so the comparison fails with a readable message
    // instead of a null access.
    std::string bannerText() {
        auto* banner = eng().findComponent<topinfoController>();
        return banner && banner->txtObj ? banner->txtObj->text() : "<no banner>";
    }
};

TEST_F(ClassicEndTest, TheSuccessScreenAddsUpTheLevelAndShowsAnAdvertOnlyAfterLevelThree) {
    struct Case {
        int level;
        float progress;
        int adverts;
    };
    // The progress bar is the level over the ten rounds: 3 / 10 = 0.3 and 4 / 10 = 0.4.
    for (const Case c : {Case{3, 0.3f, 1}, Case{4, 0.4f, 0}}) {
        SCOPED_TRACE(c.level);
        CallRecord::shared().clear();
        // Set again in each pass because the screen raises it to 8.
        Globals.levelCount = 7;
        leave({.level = c.level});
        open("ClassicLevelEndSuccess");
        EXPECT_EQ(textOf("targetPts"), "4x10");
        EXPECT_EQ(textOf("bonusPts"), "2x10");
        EXPECT_EQ(textOf("rarePts"), "1x20");
        EXPECT_EQ(textOf("timePts"), "1x35");
        EXPECT_EQ(textOf("prevPts"), "150");
        EXPECT_EQ(textOf("RoundText"), "Round " + std::to_string(c.level) + "-10");
        EXPECT_FLOAT_EQ(progress(), c.progress);
        // 4 x 10 + 2 x 10 + 1 x 20 + 35 seconds + 150 from before = 265. The sum becomes the
        // starting points of the next level.
        EXPECT_EQ(Globals.CLprevPoints, 265);
        EXPECT_EQ(Globals.CLcurrentLevel, c.level);
        EXPECT_EQ(Globals.CLremainingHintCount, 2);
        EXPECT_EQ(plays("starRain"), 1);
        EXPECT_TRUE(eventSent(Globals.classicLevelSuccess));
        // The report carries the count from before the increase, 7, while Globals and the store
        // already hold 8.
        EXPECT_EQ(reports("levelCompleted"), std::vector<std::string>{"level=7"});
        EXPECT_EQ(Globals.levelCount, 8);
        EXPECT_EQ(engine::KeyValueStore::shared().getInt("levelcount", 0), 8);

        // Checks just before and just after one second: nothing at 0.9 s, the advert at 1.1 s.
        d().advance(0.9);
        EXPECT_EQ(interstitials(), 0);
        d().advance(0.2);
        EXPECT_EQ(interstitials(), c.adverts);
        EXPECT_EQ(textOf("totalPts"), "265");  // counted up by now
        // Three more seconds show that the advert is not repeated.
        d().advance(3);
        EXPECT_EQ(interstitials(), c.adverts);
        // The next pass expects exactly one starRain, so the sounds of this one are dropped.
        audio().clear();
    }
}

TEST_F(ClassicEndTest, TheTotalCountsUpTenAFrame) {
    // 1 target word, 1 bonus word and 5 s left: 25 points.
    leave({.level = 2, .targets = 1, .bonus = 1, .rare = 0, .secondsLeft = 5, .previous = 0});
    // open() already runs one frame, so the first value read is 10 and not 0.
    open("ClassicLevelEndSuccess");
    std::vector<std::string> shown{textOf("totalPts")};
    for (int i = 0; i < 3; ++i) {
        d().step();
        shown.push_back(textOf("totalPts"));
    }
    // The last step is cut to the total, 25 and not 30, and a further frame leaves it there.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "25", "25"}));

    // The untimed screen counts the same way; the fail screen shows its total at once.
    leave({.level = 2, .targets = 1, .bonus = 1, .rare = 0, .previous = 5});
    // Here the 5 comes from the previous points: 10 + 10 + 5 = 25. The default 35 seconds are
    // still set and must not be added.
    open("ClassicLevelEndUntimed");
    EXPECT_EQ(textOf("totalPts"), "10");
    d().step();
    EXPECT_EQ(textOf("totalPts"), "20");
    d().step();
    EXPECT_EQ(textOf("totalPts"), "25");
    leave({.level = 2, .targets = 1, .bonus = 1, .rare = 0, .previous = 5});
    open("ClassicLevelEndFail");
    EXPECT_EQ(textOf("totalPts"), "25");
}

TEST_F(ClassicEndTest, TheFailScreenShowsWhatWasLostAndClearsTheGame) {
    Globals.levelCount = 7;
    leave({.level = 3, .targets = 4, .bonus = 0, .rare = 0});
    open("ClassicLevelEndFail");
    EXPECT_EQ(textOf("targetPts"), "4x10");
    EXPECT_EQ(textOf("bonusPts"), "0x10");
    EXPECT_EQ(textOf("prevPts"), "150");
    // 4 x 10 + 150 = 190; the 35 seconds left are not counted on this screen.
    EXPECT_EQ(textOf("totalPts"), "190");
    EXPECT_EQ(textOf("RoundText"), "Round 3-10");
    EXPECT_FLOAT_EQ(progress(), 0.3f);
    // The game is cleared in Globals as the screen starts, while the texts keep showing the round
    // and points that were lost.
    EXPECT_EQ(Globals.CLcurrentLevel, 0);
    EXPECT_EQ(Globals.CLprevPoints, 0);
    EXPECT_EQ(Globals.CLremainingHintCount, 0);
    EXPECT_EQ(plays("levelFailed"), 1);
    EXPECT_TRUE(eventSent(Globals.classicLevelFail));
    EXPECT_EQ(reports("levelFailed"), std::vector<std::string>{"level=7"});
    // Unlike a completed level, a failed one is reported but does not raise the count.
    EXPECT_EQ(Globals.levelCount, 7);
    EXPECT_EQ(interstitials(), 0);
    d().advance(1.1);
    EXPECT_EQ(interstitials(), 1);

    // Continue replays the same game from its first level.
    tapOn(eng().find("ContinueButton"));
    d().step();
    EXPECT_EQ(eng().sceneName(), "ClassicGame");
    // The screen set the level to 0, and entering a level raises it by one, so play starts at
    // level 1.
    EXPECT_EQ(Globals.CLcurrentLevel, 1);
    EXPECT_EQ(Globals.score, 0);
}

TEST_F(ClassicEndTest, ContinueLaterStoresTheProgressAndGoesHomeSixSecondsLater) {
    leave({.level = 4});
    open("ClassicLevelEndSuccess");
    audio().clear();
    tapOn(eng().find("ContinueLaterButton"));
    EXPECT_EQ(plays("buttonClick"), 1);
    EXPECT_TRUE(eventSent(Globals.classicContinueLater));
    // The store holds the last round played, 4; the banner below names the one after it, 5.
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("round", 0), 4);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("prevPoints", 0), 265);
    d().advance(1.5);
    EXPECT_EQ(bannerText(), "Your next game will start from round 5");
    // 1.5 + 4.3 = 5.8 s after the tap the screen is still up; at 6.2 s the home scene is loaded.
    d().advance(4.3);
    EXPECT_EQ(eng().sceneName(), "ClassicLevelEndSuccess");
    d().advance(0.4);
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(ClassicEndTest, TheUntimedScreenAddsNoTimeAndShowsAnAdvertAfterTwoSeconds) {
    leave({});  // 35 s left over from an earlier timed level
    open("ClassicLevelEndUntimed");
    EXPECT_EQ(textOf("targetPts"), "4x10");
    // 40 + 20 + 20 + 150 = 230, without the 35 seconds.
    EXPECT_EQ(Globals.CLprevPoints, 230);
    // Checks on both sides of two seconds, at 1.9 s and 2.1 s. The count-up of the total has
    // finished by the first check.
    d().advance(1.9);
    EXPECT_EQ(interstitials(), 0);
    EXPECT_EQ(textOf("totalPts"), "230");
    d().advance(0.2);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_TRUE(eventSent(Globals.classicLevelSuccessUntimed));
    EXPECT_EQ(reports("levelCompleted").size(), 1u);

    // Continue plays the next level with a countdown.
    tapOn(eng().find("ContinueButton"));
    d().step();
    EXPECT_EQ(eng().sceneName(), "ClassicGame");
    EXPECT_EQ(Globals.CLcurrentLevel, 4);
}

TEST_F(ClassicEndTest, NoButtonLoadsALevelTheGameDoesNotHave) {
    // The server said 10 rounds but sent 3 levels, all played: continuing needs a new game,
    // and with no server answering the screen stays, still usable.
    struct Case {
        const char* scene;
        const char* button;
    };
    for (const Case c : {Case{"ClassicLevelEndSuccess", "ContinueButton"},
                         Case{"ClassicLevelEndUntimed", "ContinueButton"}}) {
        SCOPED_TRACE(c.scene);
        leave({.level = 3});
        // Replaces the list directly and not through useGame(), which would also set CLMaxLevels
        // to 3 and the current level to 0. The game must still claim ten rounds with three played.
        Globals.setClassicGames(std::vector<protocol::JoinClassicGame>(3, fixtureLevel()));
        open(c.scene);
        log().clear();
        tapOn(eng().find(c.button));
        auto* screen = eng().findComponent<ClassicLevelEndScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->joining());
        // The refusal comes over a real socket in real time, which stepping frames alone does not
        // wait for. Each round waits up to 10 ms, so 300 rounds wait about 3 s at most before the
        // test gives up.
        for (int i = 0; i < 300 && screen->joining(); ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(screen->joining()) << "the refused join never ended";
        // A scene load takes effect at the end of a frame, so one more frame would bring out a
        // load requested by mistake.
        d().step();
        EXPECT_EQ(eng().sceneName(), c.scene);
        EXPECT_TRUE(log().contains("starting a new game"));
        EXPECT_EQ(Globals.CLcurrentLevel, 3);
    }
    tapOn(eng().find("HomeButton"));
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(ClassicEndTest, UntimedRestartResumesAStoredGame) {
    // A stored game with progress (level 2, 60 points) is resumed in the timed level.
    Globals.ClSaveGameResponse(std::string(scenes::demoClassicGameJson()));
    Globals.CLcurrentLevel = 2;
    Globals.CLprevPoints = 60;
    // Stores the progress set just above, so it has to follow both assignments.
    Globals.ClUpdateProgress();
    // Overwrites the level with 1 and the points with 150, so the 3 and 60 expected at the end can
    // come only from the store: level 2 was done, and resuming enters the next one.
    leave({.level = 1});
    open("ClassicLevelEndUntimed");
    log().clear();
    tapOn(eng().find("RestartButton"));
    EXPECT_TRUE(log().contains("Recorded game exists "));
    d().step();
    EXPECT_EQ(eng().sceneName(), "ClassicGame");
    EXPECT_EQ(Globals.CLcurrentLevel, 3);
    EXPECT_EQ(Globals.CLprevPoints, 60);
}

TEST_F(ClassicEndTest, TheGameEndAddsUpTheGameAndAsksForAReviewThreeSecondsLater) {
    engine::Object* manager = eng().createObject("ReviewManager");
    manager->setTag("reviewmanager");
    // open() loads a new scene, which would otherwise destroy the manager before the screen asks
    // for a review.
    manager->dontDestroyOnLoad();
    manager->addComponent<CustomReviewMgr>();
    // Gives 0 or 1 whatever number of calls the review flow makes, so the checks do not depend on
    // its steps.
    const auto asked = [] {
        return engine::services::CallRecord::shared().callsTo("review").empty() ? 0 : 1;
    };

    engine::KeyValueStore::shared().setInt("clprevtotal", 500);
    Globals.clSuccessfulGameCount = 11;
    Globals.levelCount = 30;
    Globals.playername = "Ana";
    leave({.level = 10, .targets = 5, .bonus = 3, .rare = 2, .secondsLeft = 40, .previous = 800});
    open("ClassicGameEnd");
    // 800 + 5 x 10 + 3 x 10 + 2 x 20 + 40 seconds = 960.
    EXPECT_EQ(textOf("totalPts"), "960");
    EXPECT_EQ(textOf("playername"), "Ana");
    EXPECT_EQ(textOf("prevTotalTxt"), "500");
    EXPECT_EQ(textOf("playerrank"), "-");
    // Points and hints are cleared for the next game, but the current level stays at 10.
    EXPECT_EQ(Globals.CLprevPoints, 0);
    EXPECT_EQ(Globals.CLremainingHintCount, 0);
    EXPECT_EQ(Globals.CLcurrentLevel, 10);
    EXPECT_EQ(Globals.clSuccessfulGameCount, 12);
    EXPECT_EQ(plays("gameComplete"), 1);
    EXPECT_TRUE(eventSent(Globals.classicGameEnd));
    EXPECT_EQ(reports("levelCompleted"), std::vector<std::string>{"level=30"});
    EXPECT_EQ(Globals.levelCount, 31);

    d().advance(2.9);
    EXPECT_EQ(asked(), 0);
    d().advance(0.2);
    EXPECT_EQ(asked(), 1) << "the store's review flow was asked for";
    // Longer than the delays of one and two seconds after which the other end screens show their
    // advert.
    d().advance(3);
    EXPECT_EQ(interstitials(), 0) << "the game end shows no advert";
    // The score request failed: the texts keep their defaults, nothing is stored.
    EXPECT_EQ(textOf("playerrank"), "-");
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("clprevtotal", 0), 500);

    tapOn(eng().find("HomeButton"));
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(ClassicEndTest, ARankRowShowsMedalsForTheFirstThreePlacesAndMarksThePlayer) {
    // Has to run before Template::named() looks the row up.
    scenes::registerClassicEndTemplates();
    engine::Object* row = engine::Template::named(scenes::kClassicRankRowTemplate).instantiate();
    ASSERT_NE(row, nullptr);
    auto* r = row->getComponent<listitemRankController>();
    ASSERT_NE(r, nullptr);
    Globals.id = "me";
    struct Case {
        const char* rank;
        int medal;  // 0: the number shows
    };
    // The rank counts as a whole number, with or without the dot: "1." and "1" earn a medal, while
    // "11" does not although it starts with 1. A text that is no number gets none either.
    for (const Case c : {Case{"1.", 1}, Case{"2", 2}, Case{"3.", 3}, Case{"4", 0}, Case{"1", 1},
                         Case{"11", 0}, Case{"?", 0}}) {
        SCOPED_TRACE(c.rank);
        r->setInfo("other", c.rank, "Ana", "70");
        r->draw();
        EXPECT_EQ(r->rank->text(), c.rank);
        EXPECT_EQ(r->nameTxt->text(), "Ana");
        EXPECT_EQ(r->pointsTxt->text(), "70");
        // The number and the medals exclude each other: it is hidden when one of them shows.
        EXPECT_EQ(r->rank->object().activeSelf(), c.medal == 0);
        EXPECT_EQ(r->medal1->activeSelf(), c.medal == 1);
        EXPECT_EQ(r->medal2->activeSelf(), c.medal == 2);
        EXPECT_EQ(r->medal3->activeSelf(), c.medal == 3);
        EXPECT_EQ(r->item->sprite(), r->bg_sprites[0]);
    }
    r->setInfo("me", "5", "Me", "40");
    r->draw();
    EXPECT_EQ(r->item->sprite(), r->bg_sprites[1]);
    // The same row is filled again for another player, as happens in a recycled list, and must
    // lose the player's own background.
    r->setInfo("other", "6", "Bo", "30");
    r->draw();
    EXPECT_EQ(r->item->sprite(), r->bg_sprites[0]);
}

TEST_F(ClassicEndTest, TheLeaderboardFillerReusesRowsForAnyPosition) {
    scenes::registerClassicEndTemplates();
    engine::Object* holder = eng().createObject("Filler");
    auto* filler = holder->addComponent<ContentFillerCLRank>();
    filler->listItemTemplate = engine::Template::named(scenes::kClassicRankRowTemplate);
    EXPECT_EQ(filler->GetItemCount(), 0);
    // Null means there is no old row to reuse, so the filler makes one from the template.
    engine::Object* row = filler->GetListItem(0, 0, nullptr);
    ASSERT_NE(row, nullptr) << "with no entries the row is still made";

    Globals.cl_leaderboard = {RankInfo("Ana", 70, "a"), RankInfo("Bo", 60, "b"),
                              RankInfo("Cy", 50, "c")};
    // Ranks start at 1, one above the index in the list.
    for (int i = 0; i < 3; ++i) Globals.cl_leaderboard[static_cast<std::size_t>(i)].rank = i + 1;
    EXPECT_EQ(filler->GetItemCount(), 3);
    EXPECT_EQ(filler->GetItemType(2), 0);
    auto* r = row->getComponent<listitemRankController>();
    struct Case {
        int position;
        const char* name;
        const char* rank;
    };
    // Positions wrap around the three entries in both directions: 5 becomes 5 - 3 = 2 and -1
    // becomes 2, both Cy. The row is passed back in each time, so it must be refilled and
    // returned, not replaced.
    for (const Case c :
         {Case{1, "Bo", "2"}, Case{5, "Cy", "3"}, Case{-1, "Cy", "3"}, Case{0, "Ana", "1"}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(filler->GetListItem(c.position, 0, row), row);
        EXPECT_EQ(r->nameTxt->text(), c.name);
        EXPECT_EQ(r->playerrank, c.rank);
    }
}

}  // namespace
}  // namespace game::testing

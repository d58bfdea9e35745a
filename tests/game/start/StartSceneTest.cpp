// The home screen against a scripted server on 127.0.0.1: start-up, profile, review check,
// the back key, and every join with its dialogs.
#include "engine/services/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "game/start/PlayerRefusal.h"
#include "game/state/TutorialHelperCls.h"
#include "game/widgets/topinfoController.h"
#include "tests/game/start/StartFixture.h"

namespace game::testing {
namespace {

using engine::services::CallRecord;

// Adds nothing to StartTest; it only gives these tests a suite name of their own. Each test gets a
// new fixture object, so the request list and the event list start empty.
class StartScene : public StartTest {};

// Two loads of the same scene take different paths: while Globals.firstGame is true the home
// screen registers the player, and once that has cleared the flag the next load asks for the
// profile.
TEST_F(StartScene, TheFirstStartRegistersAndTheNextOneAsksForTheProfile) {
    ASSERT_TRUE(Globals.firstGame);  // a fresh store
    // Non-zero values on purpose: the zero sum expected below then shows that the first start
    // reset the counters, not that they were never touched.
    Globals.hunterCount = Globals.masterCount = Globals.LegendCount = Globals.LeaderCount = 4;
    home();
    EXPECT_EQ(Globals.scene, Globals::SCENES::START);
    ASSERT_TRUE(received(1));
    settle();
    // The whole list is compared, so a profile request sent alongside the registration would fail
    // here too.
    EXPECT_EQ(paths(), std::vector<std::string>{"/registernewplayer"});
    EXPECT_FALSE(Globals.firstGame);
    EXPECT_EQ(Globals.hunterCount + Globals.masterCount + Globals.LegendCount + Globals.LeaderCount,
              0);
    EXPECT_TRUE(CallRecord::shared().has("publisherAnalytics", "gameStarted"));

    home();
    ASSERT_TRUE(received(2));
    EXPECT_EQ(paths().back(), "/profile");
}

// Puts one registered player through both buttons of the refusal dialog. The identity saved before
// the loop is what each outcome is measured against.
TEST_F(StartScene, ARefusedPlayerIsToldAndMayStartAnewAsOnAFreshInstall) {
    home();  // registers
    settle();
    const std::string id = Globals.id, name = Globals.playername, secret = Globals.playerSecret;
    struct Case {
        int button;
        bool anew;
    };
    // The order matters. Button 1, "not now", leaves id and secret as they were, so the second
    // case still starts from the saved identity; button 0 replaces it and has to come last.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.button);
        answer("/profile", "", 403);  // the server holds this id to another secret
        const std::size_t before = server_.count();
        home();
        ASSERT_TRUE(pumpUntil([&] { return dialogWindow("PlayerRefusedDialog") != nullptr; }));
        // Lets the remaining requests of the scene finish first, so that the count taken before
        // the click can grow only through what the click causes. The window is looked up again
        // afterwards because frames have run meanwhile.
        settle();
        dialogController* w = dialogWindow("PlayerRefusedDialog");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogController::str, kPlayerRefusedText);
        EXPECT_EQ(dialogController::str2, kPlayerRefusedText2);
        EXPECT_EQ(dialogController::str3, "");
        EXPECT_EQ(w->buttonNames, (std::vector<std::string>{kStartAnewButton, kNotNowButton}));
        const std::size_t sent = server_.count();
        clickDialog(w, c.button);
        settle();
        if (!c.anew) {
            EXPECT_EQ(Globals.id, id);
            EXPECT_EQ(Globals.playerSecret, secret);
            EXPECT_EQ(server_.count(), sent);
            EXPECT_EQ(dialogWindow("PlayerRefusedDialog"), nullptr);
            continue;
        }
        // A new player: new name, id and secret, registered by the home screen that loads.
        ASSERT_TRUE(received(sent + 1));
        settle();
        EXPECT_NE(Globals.playerSecret, secret);
        // Compares id and name joined together, so a change in either one is enough; the secret
        // has its own check above.
        EXPECT_NE(Globals.id + Globals.playername, id + name);
        // Requests are indexed from 0, so with `sent` requests received before the click, index
        // `sent` is the first one after it.
        const auto r = server_.received().at(sent);
        EXPECT_EQ(r.target, "/registernewplayer");
        EXPECT_EQ(r.fields, (Fields{{"_id", Globals.id},
                                    {"playername", Globals.playername},
                                    {"_secret", Globals.playerSecret}}));
        EXPECT_EQ(engine::KeyValueStore::shared().getString("playerid", ""), Globals.id);
        // At least one request came between loading the scene and the click, so the dialog was the
        // result of an answer and not of the load alone.
        EXPECT_GT(sent, before);
    }
}

// Each case loads the home screen with a different /profile body and checks two separate rules:
// the counters follow any readable record, while the name changes only when playerFBId is set to a
// real value and the record carries a name.
TEST_F(StartScene, TheProfileAnswerSetsTheCountersAndOnlyASignedInPlayersName) {
    struct Case {
        const char* name;
        const char* fbid;
        std::string body;
        int hunters;  // -1: the counters are left as they were
        const char* playername;
    };
    const std::string counters = R"("huntercount":3,"mastercount":2,"legendcount":1,)"
                                 R"("boardrecordcount":7)";
    // "notdefined" is the value of a player who is not signed in. The last two bodies, an empty
    // one and a JSON array, are not records and must leave counters and name alone.
    const Case cases[] = {
        {"not signed in", "notdefined", "{" + counters + R"(,"playername":"Server"})", 3, "Local"},
        {"signed in", "fb-1", "{" + counters + R"(,"playername":"Server"})", 3, "Server"},
        {"signed in, no name", "fb-1", "{" + counters + "}", 3, "Local"},
        {"empty body", "fb-1", "", -1, "Local"},
        {"not a record", "fb-1", "[1,2]", -1, "Local"},
    };
    Globals.firstGame = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the name in memory and the stored one are put back, because the "signed in" case
        // overwrites both with "Server" and the next case would otherwise begin with it.
        Globals.playername = "Local";
        engine::KeyValueStore::shared().setString("playername", "Local");
        Globals.playerFBId = c.fbid;
        // 9 occurs in none of the answers, so a counter still at 9 was left alone and one at 3, 2,
        // 1 or 7 came from the server.
        Globals.hunterCount = Globals.masterCount = Globals.LegendCount = 9;
        Globals.LeaderCount = 9;
        answer("/profile", c.body);
        const std::size_t before = server_.count();
        home();
        ASSERT_TRUE(received(before + 1));
        settle();
        if (c.hunters < 0) {
            EXPECT_EQ(Globals.hunterCount, 9);
            EXPECT_EQ(Globals.LeaderCount, 9);
        } else {
            EXPECT_EQ(Globals.hunterCount, 3);
            EXPECT_EQ(Globals.masterCount, 2);
            EXPECT_EQ(Globals.LegendCount, 1);
            // The leader counter is filled from "boardrecordcount", the one field whose name does
            // not resemble its counter.
            EXPECT_EQ(Globals.LeaderCount, 7);
        }
        EXPECT_EQ(Globals.playername, c.playername);
        // A name taken from the server is stored at once.
        EXPECT_EQ(engine::KeyValueStore::shared().getString("playername", ""), c.playername);
    }
}

// Checks both sides of the two-second delay: nothing at 1.9 s, one request at 2.1 s. The game
// count at which the player was asked is remembered, here 30.
TEST_F(StartScene, TheReviewIsOfferedTwoSecondsAfterTheStartWhenTheCheckerSaysSo) {
    Globals.firstGame = false;
    Globals.gameCount = 30;
    home();
    d().advance(1.9);
    EXPECT_FALSE(CallRecord::shared().has("review", "requestReviewFlow"));
    d().advance(0.2);
    EXPECT_EQ(CallRecord::shared().count("review", "requestReviewFlow"), 1);
    EXPECT_EQ(Globals::RateChecker::lastAskForReview(), 30);

    // Without the review manager the count is still recorded, and nothing is shown.
    Globals.gameCount = 60;
    home();
    // Removed after the scene has loaded but before the two seconds are over, so the delayed check
    // runs and finds no manager. The request count stays at 1 while the remembered game count
    // moves from 30 to 60.
    eng().destroy(eng().findWithTag("reviewmanager"));
    d().advance(2.1);
    EXPECT_EQ(CallRecord::shared().count("review", "requestReviewFlow"), 1);
    EXPECT_EQ(Globals::RateChecker::lastAskForReview(), 60);
}

// With prevScene set to "tutorial" the home screen skips its usual start, that is profile, review
// check and start event, and goes directly to the contest join.
TEST_F(StartScene, BackFromTheTutorialJoinsTheContestAtOnce) {
    Globals.firstGame = false;
    // The same count that brings up the review in the test above, so its absence below is due to
    // the skipped start and not to too few games.
    Globals.gameCount = 30;
    Globals.prevScene = "tutorial";
    answer("/join", contestAnswer("RUNNING", 120000, 15000, 10000, 0).ToJSON());
    home();
    // The marker is used up by the load; if it stayed, every later visit to the home screen would
    // join the contest again.
    EXPECT_EQ(Globals.prevScene, "");
    ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "Game2020"; }));
    EXPECT_EQ(paths(), std::vector<std::string>{"/join"});
    EXPECT_FALSE(CallRecord::shared().has("review", "requestReviewFlow"));
    EXPECT_FALSE(CallRecord::shared().has("publisherAnalytics", "gameStarted"));
}

TEST_F(StartScene, TheBackKeyQuitsTheApp) {
    home();
    EXPECT_FALSE(engine::services::quitRequested());
    // The back key reaches the script as Escape. The quit request is looked for only after the
    // next frame, in which the script sees the key.
    d().keyDown(engine::Key::Escape);
    d().step();
    EXPECT_TRUE(engine::services::quitRequested());
}

// Sends one join per case and checks what the home screen makes of the answer: load the contest,
// ask again after 2 s, open a countdown, or fetch the tutorial first.
TEST_F(StartScene, ContestAnswers) {
    struct Case {
        const char* name;
        protocol::JoinResponse answer;
        bool tutorialDone;
        const char* scene;  // the scene loaded, or null
        // Counts the first join as well, so 1 means it was not repeated and 2 means it was asked
        // once more.
        int joinsAfter2s;   // "/join" requests after 2.1 s
        const char* then;   // the next request, or null
        int countdown;      // seconds of the countdown opened, or -1
    };
    // The time to go is the sum of the three phases less the elapsed time. With 120000 + 15000 +
    // 10000 = 145000 ms, an elapsed time of 142001 leaves 2999 and the join is repeated, while
    // 142000 leaves exactly 3000 and opens a countdown of 3. An elapsed time of 99500 leaves
    // 45500, cut to 45 whole seconds. With a conquesttime of 0 the join is repeated although
    // 160000 ms remain.
    const Case cases[] = {
        {"running", contestAnswer("RUNNING", 120000, 15000, 10000, 4000), true, "Game2020", 1,
         nullptr, -1},
        {"2999 ms to go", contestAnswer("SCORE", 120000, 15000, 10000, 142001), true, nullptr, 2,
         nullptr, -1},
        {"3000 ms to go", contestAnswer("SCORE", 120000, 15000, 10000, 142000), true, nullptr, 1,
         nullptr, 3},
        {"45.5 s to go", contestAnswer("RANK", 120000, 15000, 10000, 99500), true, nullptr, 1,
         nullptr, 45},
        {"conquesttime 0", contestAnswer("SCORE", 0, 150000, 10000, 0), true, nullptr, 2, nullptr,
         -1},
        {"tutorial not done", contestAnswer("SCORE", 120000, 15000, 10000, 100000), false, nullptr,
         1, "/tutorial", -1},
    };
    Globals.firstGame = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tutorial flag exists both in the store and in memory; the two are set together so
        // that they agree whichever one is read.
        engine::KeyValueStore::shared().setInt("tutorial", c.tutorialDone ? 1 : 0);
        TutorialHelperCls::tutorialOK = c.tutorialDone ? 1 : 0;
        answer("/join", c.answer.ToJSON());
        answer("/tutorial", "");  // an answer that is not read: the home screen stays
        home();
        settle();
        // Taken after the requests of the scene's own start have settled, so that everything from
        // this index on belongs to the join under test.
        const std::size_t before = server_.count();
        script()->join();
        ASSERT_TRUE(received(before + 1));
        settle();
        if (c.scene) {
            EXPECT_EQ(eng().sceneName(), c.scene);
            // contestAnswer lists "abc", "abcdef", "ab", "abcd"; after the join the words are in
            // capitals and sorted by length, which brings the second one to the front.
            EXPECT_EQ(Globals.words.front(), "ABCDEF");  // longest first
            EXPECT_EQ(Globals.elapsedtime, 4000);
            EXPECT_EQ(Globals.targetPoint, 120);
            EXPECT_EQ(Globals.targetPlayer, "Ana");
            continue;
        }
        EXPECT_EQ(Globals.timeSum, c.answer.conquesttime + c.answer.scoretime + c.answer.ranktime);
        if (c.then) {
            ASSERT_TRUE(received(before + 2));
            EXPECT_EQ(paths().back(), c.then);
        }
        // The tutorial will say why it comes before the contest.
        EXPECT_EQ(Globals.joinCompetiton, c.then != nullptr);
        // Cleared by hand because Globals outlives the scene, and a flag left over from this case
        // would carry into the next one.
        Globals.joinCompetiton = false;
        dialogController* countdown = dialogWindow("CountdownDialog");
        EXPECT_EQ(countdown != nullptr, c.countdown >= 0);
        EXPECT_EQ(Globals.waiting, c.countdown >= 0);
        if (countdown) {
            EXPECT_EQ(dialogController::str, "Be Ready! Multiplayer game is starting after ");
            // By now the text is one second below the opening value: a countdown of 45 reads "44",
            // one of 3 reads "2".
            EXPECT_EQ(dialogController::str2, std::to_string(c.countdown - 1));
            EXPECT_EQ(dialogController::str3, "seconds");
            EXPECT_EQ(countdown->fontsize2, 300);
            EXPECT_EQ(countdown->buttonNames,
                      (std::vector<std::string>{"Try Solo Classic", "Try Solo Zindel"}));
        }
        // A join asked again is sent within these 2.1 s; waiting for its answer past them
        // could let the next one go out too.
        d().advance(2.1);
        if (c.joinsAfter2s > 1) {
            ASSERT_TRUE(pumpUntil([&] { return server_.count() >= before + 2; }));
        } else {
            settle();
        }
        // Counts only "/join" among the requests since the call, as the tutorial case adds a
        // "/tutorial" request that must not be taken for a repeated join.
        int joins = 0;
        for (std::size_t i = before; i < server_.received().size(); ++i)
            joins += server_.received()[i].target == "/join";
        EXPECT_EQ(joins, c.joinsAfter2s);
        ASSERT_EQ(eng().sceneName(), "StartNew");
    }
}

// Follows a countdown to each of its three ends: run out, left for a solo game, and left for a
// saved classic game. The /join answer is swapped between the parts to set the time to go.
TEST_F(StartScene, TheCountdownEndsInANewJoinOrIsLeftForAPracticeGame) {
    Globals.firstGame = false;
    TutorialHelperCls::tutorialOK = 1;
    engine::KeyValueStore::shared().setInt("tutorial", 1);
    answer("/join", contestAnswer("SCORE", 120000, 15000, 10000, 142000).ToJSON());  // 3 s
    home();
    settle();  // the profile and the coins it is followed by
    script()->join();
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("CountdownDialog") != nullptr; }));
    // The end: the dialog goes, waiting is cleared and the contest is joined again.
    answer("/join", contestAnswer("RUNNING", 120000, 15000, 10000, 0).ToJSON());
    // Just past the 3 s of the countdown. The answer was changed to RUNNING while the dialog was
    // open, so the join sent at the end loads the contest instead of opening another countdown.
    d().advance(3.05);
    EXPECT_EQ(dialogWindow("CountdownDialog"), nullptr);
    EXPECT_FALSE(Globals.waiting);
    ASSERT_TRUE(pumpUntil([&] { return eng().sceneName() == "Game2020"; }));

    // "Try Solo Zindel": a solo join, and the countdown's end no longer joins the contest.
    answer("/join", contestAnswer("SCORE", 120000, 15000, 10000, 135000).ToJSON());  // 10 s
    // An empty answer loads no game scene, so the home screen stays and the test can watch whether
    // the abandoned countdown still acts.
    answer("/solo", "");
    home();
    settle();  // the profile and the coins it is followed by
    script()->join();
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("CountdownDialog") != nullptr; }));
    const std::size_t before = server_.count();
    clickDialog(dialogWindow("CountdownDialog"), 1);
    EXPECT_TRUE(script()->playerChooseSolo);
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::SOLO);
    ASSERT_TRUE(received(before + 1));
    EXPECT_EQ(paths().back(), "/solo");
    EXPECT_EQ(dialogWindow("CountdownDialog"), nullptr);
    // Longer than the 10 s that were left (145000 - 135000 ms), so a countdown still running would
    // have ended and joined. The count afterwards has grown by the solo request alone.
    d().advance(11);
    settle();
    EXPECT_EQ(server_.count(), before + 1);

    // "Try Solo Classic" with a saved game: straight into it, no request.
    protocol::JoinClassicResponse saved;
    saved.classic_games = std::vector<protocol::JoinClassicGame>{fixtureLevel(), fixtureLevel()};
    saved.classic_roundcount = 2;
    // A game can be resumed once both parts are stored: the server's answer here, and the level
    // and points through ClUpdateProgress below.
    Globals.ClSaveGameResponse(saved.ToJSON());
    Globals.CLcurrentLevel = 1, Globals.CLprevPoints = 30;
    Globals.ClUpdateProgress();
    home();
    settle();  // the profile and the coins it is followed by
    script()->join();
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("CountdownDialog") != nullptr; }));
    const std::size_t joined = server_.count();
    clickDialog(dialogWindow("CountdownDialog"), 0);
    d().step();
    EXPECT_EQ(eng().sceneName(), "ClassicGame");
    // The saved answer supplies the levels, so the server is not asked.
    EXPECT_EQ(server_.count(), joined);
}

// Covers three kinds of failed request, which differ in text, buttons, logged event and in whether
// a second failure reuses the open dialog. The event and dialog counts build on each other, so the
// order of the parts matters.
TEST_F(StartScene, NetworkErrorsOpenTheirDialogs) {
    Globals.firstGame = false;
    home();
    settle();
    // Changed only after the scene's own requests have succeeded against the scripted server. From
    // here on nothing listens at the address and each request fails to connect.
    Globals.server = "http://127.0.0.1:" + std::to_string(closedPort());

    // The contest join: one dialog, reused by a second failure; "OK" clears waiting.
    for (int i = 0; i < 2; ++i) {
        // Every failed contest join logs one event, so waiting for i + 1 events makes sure the
        // second failure has been handled before the dialogs are counted.
        script()->join();
        ASSERT_TRUE(
            pumpUntil([&] { return loggedEvents().size() == static_cast<std::size_t>(i + 1); }));
    }
    EXPECT_EQ(countNamed("ErrorDialog"), 1);
    EXPECT_EQ(dialogController::str, Globals.connectionerrTxt);
    EXPECT_EQ(dialogWindow("ErrorDialog")->buttonNames, std::vector<std::string>{"OK"});
    ASSERT_EQ(loggedEvents()[0].name, "JoinError");
    EXPECT_EQ(std::get<bool>(loggedEvents()[0].parameters.at("firstGame")), false);
    // Set by hand so that the click on "OK" has something to clear.
    Globals.waiting = true;
    clickDialog(dialogWindow("ErrorDialog"), 0);
    EXPECT_FALSE(Globals.waiting);
    EXPECT_EQ(countNamed("ErrorDialog"), 0);

    // The tutorial request: its own text and event.
    script()->onHelpClick();
    // The third event overall: the two failed joins above logged the first two.
    ASSERT_TRUE(pumpUntil([&] { return loggedEvents().size() == 3; }));
    EXPECT_EQ(loggedEvents()[2].name, "GetTutorial");
    EXPECT_EQ(dialogController::str,
              "Could not get tutorial, please check your internet connection!");
    clickDialog(dialogWindow("ErrorDialog"), 0);

    // A practice join failing twice opens two dialogs; "Retry" sends the learner join again.
    script()->onPlayStudentBtnClick();
    ASSERT_TRUE(pumpUntil([&] { return countNamed("ErrorDialog") == 1; }));
    script()->joinLearner();
    ASSERT_TRUE(pumpUntil([&] { return countNamed("ErrorDialog") == 2; }));
    EXPECT_EQ(dialogController::str, "Could not get words, please check your internet connection!");
    EXPECT_EQ(dialogWindow("ErrorDialog")->buttonNames, (std::vector<std::string>{"OK", "Retry"}));
    EXPECT_EQ(loggedEvents().size(), 3u);  // no event for practice joins
    // The working address has to be back before "Retry" is clicked, or the repeated join would
    // fail as well and never reach the server.
    Globals.server = server_.base();
    const std::size_t before = server_.count();
    answer("/learner", "");
    // Two dialogs are open and dialogWindow returns the last one, so the click goes to the newer.
    // Button 1 is "Retry".
    clickDialog(dialogWindow("ErrorDialog"), 1);
    ASSERT_TRUE(received(before + 1));
    EXPECT_EQ(paths().back(), "/learner");
}

// Solo and learner joins lead to the same scene; an answer that cannot be used leaves the player
// on the home screen with a line in the log.
TEST_F(StartScene, PracticeAnswers) {
    struct Case {
        const char* name;
        Globals::GAMEMODES mode;
        std::string body;
        const char* scene;
        const char* logLine;  // null: none expected
    };
    protocol::JoinResponse good = contestAnswer("RUNNING", 0, 0, 0, 0);
    // contestAnswer fills a RUNNING board with the letters a to s, which makes 19. Dropping one
    // gives the 18 that the refusal message names.
    protocol::JoinResponse shortBoard = good;
    shortBoard.boardletters.pop_back();
    const Case cases[] = {
        {"solo", Globals::GAMEMODES::SOLO, good.ToJSON(), "gameSolo", nullptr},
        {"learner", Globals::GAMEMODES::LEARNER, good.ToJSON(), "gameSolo", nullptr},
        {"empty body", Globals::GAMEMODES::SOLO, "", "StartNew",
         "Could not parse join single response!!!!!"},
        {"18 board letters", Globals::GAMEMODES::SOLO, shortBoard.ToJSON(), "StartNew",
         "Practice join answer refused: the board has 18 letters, not 19"},
    };
    Globals.firstGame = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both paths get the same body, so the scene alone would not reveal which join was sent;
        // the game mode checked after the click tells them apart.
        answer("/solo", c.body);
        answer("/learner", c.body);
        home();
        settle();
        // Emptied after the start has settled, so that the expected line can only come from the
        // join.
        log().clear();
        c.mode == Globals::GAMEMODES::SOLO ? script()->onPlaySoloBtnClick()
                                           : script()->onPlayStudentBtnClick();
        EXPECT_EQ(Globals.gameMode, c.mode);
        settle();
        EXPECT_EQ(eng().sceneName(), c.scene);
        if (c.logLine) {
            EXPECT_TRUE(log().has(c.logLine));
        }
        if (std::string(c.scene) == "gameSolo") {
            // The answer carries the key word as the path 1, 2, 3 over the letters a, b, c and so
            // on, and in the game it reads "ABC".
            EXPECT_EQ(Globals.keyword, "ABC");
        }
    }
    // The refused board offers "Retry".
    EXPECT_EQ(countNamed("ErrorDialog"), 1);
}

// Crosses timed and untimed starts with and without a saved game, and adds one answer with a bad
// level. A saved game is resumed without a request, and from either button it opens "ClassicGame".
TEST_F(StartScene, ClassicJoinsAndResumes) {
    protocol::JoinClassicResponse game;
    game.classic_games = std::vector<protocol::JoinClassicGame>{fixtureLevel(), fixtureLevel()};
    game.classic_roundcount = 2;
    // Differs from the 120 put into Globals.CLBoardTime before each case, which shows whether the
    // board time came from this answer or was kept.
    game.classic_boardtime = 80;
    game.classic_targetbonus = 15;
    // A copy, so the good answer stays intact. A classic board has 48 letters with indexes 0 to
    // 47, which puts "48" one past the end. It sits in the second level, so the levels after the
    // first have to be checked at the join too.
    protocol::JoinClassicResponse broken = game;
    (*broken.classic_games)[1].classic_targetwords[0].indexes[0] = "48";

    struct Case {
        const char* name;
        bool timed;
        int savedLevel;  // 0: no game to resume
        std::string body;
        const char* scene;
        bool requested;
    };
    const Case cases[] = {
        {"timed, new game", true, 0, game.ToJSON(), "ClassicGame", true},
        {"untimed, new game", false, 0, game.ToJSON(), "ClassicGameUntimed", true},
        {"timed, saved game", true, 1, game.ToJSON(), "ClassicGame", false},
        {"untimed, saved game", false, 1, game.ToJSON(), "ClassicGame", false},
        {"malformed level", true, 0, broken.ToJSON(), "StartNew", true},
    };
    Globals.firstGame = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game saves its answer, so without this the next case would find a game to resume
        // and send no request.
        engine::KeyValueStore::shared().deleteKey("classicresponse");
        if (c.savedLevel) {
            Globals.ClSaveGameResponse(game.ToJSON());
            Globals.CLcurrentLevel = c.savedLevel, Globals.CLprevPoints = 40;
            Globals.ClUpdateProgress();
        }
        Globals.CLBoardTime = 120;
        answer("/classic_join", c.body);
        home();
        settle();
        const std::size_t before = server_.count();
        log().clear();
        c.timed ? script()->onPlayClassicBtnClick() : script()->onPlayClassicBtnClickUntimed();
        EXPECT_TRUE(
            log().has(c.savedLevel ? "Recorded game exists " : "Recorded game DOES  NOT exists "));
        settle();
        EXPECT_EQ(server_.count(), before + (c.requested ? 1 : 0));
        EXPECT_EQ(eng().sceneName(), c.scene);
        if (std::string(c.scene) == "StartNew") {
            // A malformed answer is reported with the same text as a lost connection, and it is
            // not stored, so it cannot be offered as a resume later.
            EXPECT_EQ(dialogController::str, Globals.connectionerrTxt);
            EXPECT_EQ(engine::KeyValueStore::shared().getString("classicresponse", ""), "");
            continue;
        }
        // A resume keeps the board time; a new game takes the server's and is saved.
        EXPECT_EQ(Globals.CLBoardTime, c.savedLevel ? 120 : 80);
        // Starting a level raises the number by one: a new game goes from 0 to 1, a game saved at
        // level 1 goes on with 2.
        EXPECT_EQ(Globals.CLcurrentLevel, c.savedLevel + 1);  // the level has started
        if (!c.savedLevel) {
            // The body is kept exactly as received, not written out again from the parsed record.
            EXPECT_EQ(engine::KeyValueStore::shared().getString("classicresponse", ""), c.body);
        }
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Checks the overlay buttons through one table of member pointers: the method to call, the
// template it creates from and the reference it keeps. The second table checks which joins make a
// click sound.
TEST_F(StartScene, OverlaysOpenOnTopAndTheControlsPlayTheirSounds) {
    engine::Template::add("TestOverlay", [] { return engine::createObject("Overlay"); });
    Globals.firstGame = false;
    home();
    settle();
    using Field = engine::Template startSceneScript2020::*;
    using Kept = engine::Ref<engine::Object> startSceneScript2020::*;
    struct Case {
        const char* name;
        void (startSceneScript2020::*op)();
        Field templ;
        Kept kept;
    };
    using S = startSceneScript2020;
    const Case cases[] = {
        {"store", &S::onBuyClick, &S::BuyScreen, &S::buySc},
        {"profile", &S::onProfileClick, &S::AchievementsScreen, &S::achievementsSc},
        {"leaderboard", &S::onLeaderboardClick, &S::LeaderBoardScreen, &S::leadpopup},
        {"settings", &S::onSettingClick, &S::SettingScreen, &S::settingSc},
        {"mode", &S::showModePopup, &S::chooseModePopup, &S::modepopup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S* s = script();
        // Puts a bare object in place of the real screen, so only the opening is tested and not
        // what the screen does when it starts.
        s->*c.templ = engine::Template::named("TestOverlay");
        audio().clear();
        (s->*c.op)();
        EXPECT_EQ(plays("buttonClick"), 1);
        engine::Object* overlay = (s->*c.kept).get();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->parent(), &s->object());
        // The overlay must be the last child, because later siblings are drawn over earlier ones.
        EXPECT_EQ(s->object().children().back().get(), overlay);
    }

    // The joins: a click sound for the buttons, none for the contest and the tutorial.
    struct Join {
        const char* name;
        void (startSceneScript2020::*op)();
        int clicks;
    };
    // An empty answer starts no game, so the home screen is still loaded for the untimed join that
    // follows the classic one.
    answer("/classic_join", "");
    for (const Join& j :
         {Join{"contest", &S::join, 0}, Join{"tutorial", &S::onHelpClick, 0},
          Join{"solo", &S::onPlaySoloBtnClick, 1}, Join{"learner", &S::onPlayStudentBtnClick, 1},
          Join{"classic", &S::onPlayClassicBtnClick, 1},
          Join{"untimed", &S::onPlayClassicBtnClickUntimed, 1}}) {
        SCOPED_TRACE(j.name);
        audio().clear();
        (script()->*j.op)();
        EXPECT_EQ(plays("buttonClick"), j.clicks);
        // Finishes the requests of one join before the next begins, so that a late answer does not
        // arrive in the middle of another case.
        settle();
    }
}

// Two separate features: opening the store page, with and without a store id, and asking the
// server once for the useaws setting.
TEST_F(StartScene, TheStorePageAndTheActiveServer) {
    Globals.firstGame = false;
    Globals.gameURLAndroid = "com.example.lexitorn";
    Globals.mainServerURL = server_.base();
    Globals.TR = false;
    home();
    settle();
    // Keeps the test from opening a real address on the machine; the call is still recorded and
    // can be checked.
    engine::services::setAddressLaunching(false);
    script()->Rate();
    EXPECT_TRUE(log().has("Open Rate url "));
    const auto calls = CallRecord::shared().callsTo("platform");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().arguments.at(0), "market://details?id=com.example.lexitorn");
    EXPECT_EQ(loggedEvents().back().name, "rateButtonClick");
    // Checks each step for null, since the info bar or its text may not exist yet; in that case no
    // note is shown.
    const auto noteShown = [&] {
        auto* b = eng().findComponent<topinfoController>();
        auto* t = b ? b->txtObj.get() : nullptr;
        return t && t->text() == startSceneScript2020::kNoStorePageTxt;
    };
    EXPECT_FALSE(noteShown());
    // Without a store id the address is still opened and logged, and a note says so.
    Globals.gameURLAndroid = "";
    script()->Rate();
    // Gives the note a frame to appear before its text is read.
    d().step();
    EXPECT_EQ(CallRecord::shared().callsTo("platform").back().arguments.at(0),
              "market://details?id=");
    EXPECT_TRUE(noteShown());

    answer("/active_server", R"({"useaws":1})");
    const std::size_t before = server_.count();
    script()->getActiveServer();
    ASSERT_TRUE(received(before + 1));
    settle();
    EXPECT_EQ(paths().back(), "/active_server");
    EXPECT_EQ(Globals.useAWS, 1);
    // The value goes into the store as well as into Globals, so it is still there after a restart.
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("useaws", 0), 1);
    EXPECT_TRUE(log().has("Use AWS is 1"));
    // Once set, it is not asked again.
    script()->getActiveServer();
    settle();
    // The second call returns without a request because useAWS is already set, so the count stays
    // at the one request made above.
    EXPECT_EQ(server_.count(), before + 1);
    EXPECT_TRUE(log().has("Globals.useAWS is true"));
}

}  // namespace
}  // namespace game::testing

// Scene tests of the timed classic level ("ClassicGame") on the fixture game.
#include <algorithm>

#include "ClassicFixture.h"
#include "engine/services/CallRecord.h"
#include "engine/ui/EventSystem.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/dialogController.h"

namespace game::testing {
namespace {

using Status = Globals::CL_LETTER_STATUS;

// Plays whole rounds of the timed level through its scene and checks what the player would see
// next to the shared Globals state. A test prepares Globals and the level data first, because the
// level start reads them, then calls play(), acts through submit(), button clicks or screen taps,
// and moves time on with d().advance(). Delays are cumulative from the action that started them,
// so checks sit just before and just after each deadline. Loops that play several rounds call
// useGame() before each one to put fresh level data in place.
class ClassicLevelTest : public ClassicTest {};

// Starting at index 1 of three levels has the level start raise CLcurrentLevel to 2, which gives
// "2-3" in the round text. The points carried in CLprevPoints become the opening score.
TEST_F(ClassicLevelTest, SceneStartSetsTheLevelUp) {
    Globals.CLprevPoints = 30;
    Globals.CLcurrentLevel = 1;  // the second level of three
    Globals.CLremainingHintCount = 0;
    play();
    ClassicGameSceneScript* s = timed();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Globals.CLcurrentLevel, 2);
    EXPECT_EQ(points(), "30");
    EXPECT_EQ(Globals.score, 30);
    EXPECT_EQ(textOf("RoundText"), "2-3");
    EXPECT_EQ(textOf("timerGame"), "01:59");
    // A fresh level shows a sliver of 0.05 on the slider although no word has been accepted yet;
    // the first accepted word sets it to 0.2.
    EXPECT_FLOAT_EQ(slider(), 0.05f);
    // The level began with no hints carried over, so the start grants one and the hint button is
    // usable at once.
    EXPECT_EQ(Globals.CLremainingHintCount, 1);
    EXPECT_TRUE(buttonNamed("HintButton")->interactable());
    EXPECT_EQ(textOf("HintCount"), "1");
    EXPECT_EQ(Globals.gameCount, 1);
    EXPECT_TRUE(engine::Screen::neverSleep());
    EXPECT_NE(std::find(events().begin(), events().end(), "classicLevelStart"), events().end());
    const auto starts = engine::services::CallRecord::shared().callsTo("publisherAnalytics");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].operation, "levelStarted");
    // The analytics call reports level=1, the value CLcurrentLevel had before the scene raised it,
    // while the screen already shows level 2.
    EXPECT_EQ(starts[0].arguments,
              (std::vector<std::string>{"level=1", "attempt=1", "score=none", "missionType=Level",
                                        "missionName=Level"}));
    // The round banner comes down with "Round 2".
    engine::Object* banner = eng().find("TopInfo");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->findInChildren("Message")->getComponentInChildren<engine::ui::Text>()->text(),
              "Round 2");

    // Grid: letters set, "-" cells out of view, the others covered.
    EXPECT_EQ(Globals.CLBoardletters.size(), 48u);
    EXPECT_TRUE(cell(0)->object().activeSelf());
    EXPECT_FALSE(cell(0)->isLetterRevealed());
    EXPECT_FALSE(cell(0)->tx->object().activeSelf());
    // The text of a covered cell is filled in from the start; only the text object is inactive.
    // Cell 19 already holds the final T of GOAT.
    EXPECT_EQ(cell(19)->tx->text(), "T");
    EXPECT_FALSE(cell(3)->object().activeSelf());
    // Rack: key i shows letter i of the mixed rack.
    ASSERT_EQ(s->TouchLetters.size(), 6u);
    std::string rack;
    for (std::size_t i = 0; i < 6; ++i) {
        auto* key = s->TouchLetters[i]->getComponent<CLTouchLetterScript>();
        EXPECT_EQ(key->id, static_cast<int>(i));
        EXPECT_EQ(key->t->text(), Globals.classic_letters[i]);
        rack += key->t->text();
    }
    // The rack is mixed, so its order differs between runs. Sorting the letters leaves a check on
    // which letters are present, whatever order the mix gave.
    std::sort(rack.begin(), rack.end());
    EXPECT_EQ(rack, "ACDGOT");
    EXPECT_EQ(row()->GetWord(), "");
}

// The cases run in one level and build on each other: a repeat is only "Already Found" because the
// row before it was accepted, and the score is a running total, 10 for CAT, 30 after TOGA, 40
// after COG. Reordering rows changes the expected numbers.
TEST_F(ClassicLevelTest, JudgingAGuess) {
    play();
    struct Case {
        const char* word;
        const char* info;
        const char* sound;
        int score;  // after the guess
        int target, rare, bonus;
    };
    const Case cases[] = {
        {"DAG", "Invalid Word", "wrong", 0, 0, 0, 0},
        {"CA", "Invalid Word", "wrong", 0, 0, 0, 0},
        {"CAT", "Target Word +10", "keyowrd", 10, 1, 0, 0},
        {"CAT", "Already Found", "alreadyFound", 10, 1, 0, 0},
        {"TOGA", "Rare Word +20", "rareWord", 30, 1, 1, 0},
        {"TOGA", "Already Found", "alreadyFound", 30, 1, 1, 0},
        {"COG", "Bonus Word +10", "correct", 40, 1, 1, 1},
        {"COG", "Already Found", "alreadyFound", 40, 1, 1, 1},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Emptying the sound record before each guess makes the counts below cover this guess
        // alone.
        audio().clear();
        submit(c.word);
        EXPECT_EQ(infoText(), c.info);
        EXPECT_EQ(plays("buttonClick"), 1);
        EXPECT_EQ(plays(c.sound), 1);
        EXPECT_EQ(Globals.score, c.score);
        EXPECT_EQ(points(), std::to_string(c.score));
        EXPECT_EQ(Globals.CLtargetCnt, c.target);
        EXPECT_EQ(Globals.CLrareCnt, c.rare);
        EXPECT_EQ(Globals.CLbonusCnt, c.bonus);
        // Only accepted words show points, so a "+" in the info text marks them. The slider count
        // must follow that number and ignore refusals; it ends at 3, short of the five that would
        // open a cell.
        if (std::string(c.info).find('+') != std::string::npos) ++accepted;
        EXPECT_EQ(timed()->slideIdx, accepted);
        // Every guess ends with an empty row and the whole rack back.
        EXPECT_EQ(row()->GetWord(), "");
        EXPECT_EQ(eng().findAllWithTag("tg_cltouchletter").size(), 6u);
        // The strip slides in, then back out to -1500.
        d().advance(0.35);
        EXPECT_FLOAT_EQ(eng().find("InfoImage")->localPosition().x, 0.0f);
        d().advance(1.6);
        EXPECT_FLOAT_EQ(eng().find("InfoImage")->localPosition().x, -1500.0f);
    }
    EXPECT_FALSE(Globals.ClLevelSuccess);
}

TEST_F(ClassicLevelTest, ATargetUncoversItsCellsWithAStarEach) {
    play();
    submit("DOG");
    // DOG lies on cells 8 to 10, the start of the second row of eight. Its reveal has to show in
    // three places: the cell script, the board letter's status and the target word's own index
    // entries.
    for (int id : {8, 9, 10}) {
        EXPECT_TRUE(cell(id)->isLetterRevealed());
        EXPECT_TRUE(cell(id)->tx->object().activeSelf());
        EXPECT_EQ(Globals.CLBoardletters[static_cast<std::size_t>(id)].status, Status::REVEALED);
        EXPECT_TRUE(cell(id)->star.alive());
    }
    EXPECT_EQ(countNamed("ClassicStar"), 3);
    for (const auto& entry : Globals.classic_targetwords[1].indexes) EXPECT_TRUE(entry.isRevealed);
    EXPECT_TRUE(Globals.classic_targetwords[1].found);
    EXPECT_FALSE(cell(0)->isLetterRevealed());
    // The stars fly to the score counter and are gone within 2 s.
    d().advance(2.0);
    EXPECT_EQ(countNamed("ClassicStar"), 0);
}

// The target CAT keeps its cells on the grid but is taken out of the word list. The list is
// consulted first, so the guess opens nothing and scores nothing.
TEST_F(ClassicLevelTest, ATargetMissingFromTheWordListIsInvalid) {
    auto level = fixtureLevel();
    level.classic_words.erase(
        std::find(level.classic_words.begin(), level.classic_words.end(), "CAT"));
    useGame({level});
    play();
    submit("CAT");
    EXPECT_EQ(infoText(), "Invalid Word");
    EXPECT_FALSE(cell(0)->isLetterRevealed());
    EXPECT_EQ(Globals.score, 0);
}

// The scene that follows a win depends on whether levels remain: starting from 0 of three leads to
// the success scene, starting from 2 plays the last level and leads to the end of the game.
TEST_F(ClassicLevelTest, TheLastTargetWinsTwoSecondsLater) {
    struct Case {
        int startLevel;  // levels already played
        const char* next;
    };
    for (const Case c : {Case{0, "ClassicLevelEndSuccess"}, Case{2, "ClassicGameEnd"}}) {
        SCOPED_TRACE(c.next);
        useGame({fixtureLevel(), fixtureLevel(), fixtureLevel()});
        Globals.CLcurrentLevel = c.startLevel;
        play();
        submit("CAT");
        submit("DOG");
        submit("GOAT");
        EXPECT_EQ(infoText(), "Target Word +10");
        // Three targets at 10 points each. Both passes expect 30, so no score may leak from the
        // first into the second.
        EXPECT_EQ(points(), "30");
        EXPECT_TRUE(Globals.ClLevelSuccess);
        EXPECT_EQ(Globals.CLremTime, 119);
        // The change is due 2 s after the winning word: 1.9 s is still too early, and 2.1 s in
        // total is past it.
        d().advance(1.9);
        EXPECT_EQ(eng().sceneName(), "ClassicGame");
        d().advance(0.2);
        EXPECT_EQ(eng().sceneName(), c.next);
    }
}

TEST_F(ClassicLevelTest, TheSliderFillsInFifthsRevealsAndDrains) {
    play();
    // These are bonus words and not targets, so no cell opens through the guesses themselves and
    // every revealed cell counted below comes from the slider.
    const char* words[] = {"COG", "GOD", "TAG", "COT"};
    const float fills[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 4; ++i) {
        submit(words[i]);
        EXPECT_FLOAT_EQ(slider(), fills[i]);
    }
    audio().clear();
    submit("ACT");  // the fifth word
    EXPECT_FLOAT_EQ(slider(), 1.0f);
    // Two timers run from the fifth word. The checks fall at 0.65 s (nothing yet), 0.75 s (cell
    // open, slider still full), 1.05 s (count back to 0, drain begun) and 3.05 s (drained).
    d().advance(0.65);
    EXPECT_FALSE(cell(0)->isLetterRevealed());
    EXPECT_EQ(plays("hintWin"), 0);
    d().advance(0.1);  // 0.7 s after the fifth word: the first cell of CAT opens
    EXPECT_TRUE(cell(0)->isLetterRevealed());
    EXPECT_EQ(revealedCells(), 1);
    EXPECT_EQ(plays("hintWin"), 1);
    EXPECT_FLOAT_EQ(slider(), 1.0f);
    d().advance(0.3);  // the drain starts at the 1 s mark
    EXPECT_EQ(timed()->slideIdx, 0);
    EXPECT_LT(slider(), 1.0f);
    d().advance(2.0);
    // The drain is only required to come close to zero without going below it, so the test does
    // not depend on an exact final value.
    EXPECT_LT(slider(), 0.02f);
    EXPECT_GE(slider(), 0.0f);
    EXPECT_FALSE(timed()->reset);
}

// The sixth word arrives 0.5 s after the fifth, before the count is reset at 1 s. It finds the
// slider still full and starts a reveal of its own, so the two are due at 0.7 s and 1.2 s and are
// checked at 0.75 s and 1.25 s.
TEST_F(ClassicLevelTest, ASixthWordWithinTheSecondSchedulesASecondReveal) {
    play();
    for (const char* w : {"COG", "GOD", "TAG", "COT", "ACT"}) submit(w);
    d().advance(0.5);
    submit("COAT");  // the sixth word, before the slider was reset
    EXPECT_EQ(timed()->slideIdx, 6);
    // Six accepted words would be 1.2 by the fifths rule; the shown value stops at 1.
    EXPECT_FLOAT_EQ(slider(), 1.0f);
    d().advance(0.25);  // the first reveal (0.7 s after the fifth)
    EXPECT_EQ(revealedCells(), 1);
    d().advance(0.5);  // the second (0.7 s after the sixth)
    EXPECT_EQ(revealedCells(), 2);
    EXPECT_TRUE(cell(1)->isLetterRevealed());
    EXPECT_EQ(plays("hintWin"), 2);
}

TEST_F(ClassicLevelTest, TheHintAllowanceCarriesBetweenLevels) {
    struct Row {
        int levelsPlayed;  // CLcurrentLevel before the scene
        int carried;
        int expected;
    };
    // The first level starts with one hint whatever was carried. On the fifth, 0 becomes 1 and 1
    // becomes 2, while 2 or more stays as it is, so 5 is not cut down.
    for (const Row r :
         {Row{0, 2, 1}, Row{0, 0, 1}, Row{4, 0, 1}, Row{4, 1, 2}, Row{4, 2, 2}, Row{4, 5, 5}}) {
        SCOPED_TRACE("level " + std::to_string(r.levelsPlayed + 1) + " carried " +
                     std::to_string(r.carried));
        // Five levels are needed because the later rows start at index 4, which has to exist.
        std::vector<protocol::JoinClassicGame> levels(5, fixtureLevel());
        useGame(levels);
        Globals.CLcurrentLevel = r.levelsPlayed;
        Globals.CLremainingHintCount = r.carried;
        play();
        EXPECT_EQ(Globals.CLremainingHintCount, r.expected);
        EXPECT_EQ(textOf("HintCount"), std::to_string(r.expected));
        EXPECT_TRUE(buttonNamed("HintButton")->interactable());
    }
}

// Hints go through the targets in order and skip found ones. With CAT solved, the two hints open
// cells 8 and 9 of DOG, one cell per hint.
TEST_F(ClassicLevelTest, HintsUncoverTheFirstCoveredCellOfAnUnfoundTarget) {
    Globals.CLcurrentLevel = 1;
    Globals.CLremainingHintCount = 1;  // raised to 2 by the level start
    play();
    submit("CAT");
    audio().clear();
    ASSERT_TRUE(buttonNamed("HintButton")->click());
    EXPECT_EQ(plays("hint"), 1);
    EXPECT_EQ(Globals.CLremainingHintCount, 1);
    EXPECT_TRUE(buttonNamed("HintButton")->interactable());
    EXPECT_TRUE(cell(8)->isLetterRevealed());  // CAT is found: DOG's first cell
    ASSERT_TRUE(buttonNamed("HintButton")->click());
    EXPECT_TRUE(cell(9)->isLetterRevealed());
    EXPECT_EQ(Globals.CLremainingHintCount, 0);
    EXPECT_EQ(textOf("HintCount"), "0");
    EXPECT_FALSE(buttonNamed("HintButton")->interactable());
    EXPECT_FALSE(buttonNamed("HintButton")->click());
    // Three cells from CAT and two from the hints. The refused click must add none.
    EXPECT_EQ(revealedCells(), 5);
    // A call past the button does not spend a hint that is not there.
    timed()->HintClicked();
    EXPECT_EQ(Globals.CLremainingHintCount, 0);
    EXPECT_EQ(revealedCells(), 5);
}

// The win comes from open cells alone. The only target has three letters: two hints open cells 0
// and 1, and the fifth bonus word opens cell 2 through the slider after 0.7 s.
TEST_F(ClassicLevelTest, AGridCompletedByHintsAndTheSliderWins) {
    auto small = fixtureLevel();
    small.classic_boardletters = grid({"CAT-----"});
    small.classic_targetwords = {target("CAT", {0, 1, 2})};
    useGame({small, small});
    Globals.CLcurrentLevel = 1;
    Globals.CLremainingHintCount = 2;
    play();
    timed()->HintClicked();
    timed()->HintClicked();
    EXPECT_FALSE(Globals.ClLevelSuccess);
    for (const char* w : {"COG", "GOD", "TAG", "COT", "ACT"}) submit(w);
    d().advance(0.75);  // the slider opens the last cell
    EXPECT_TRUE(Globals.ClLevelSuccess);
    // No target was ever typed, so the target count stays 0 although the level is won.
    EXPECT_EQ(Globals.CLtargetCnt, 0);
    d().advance(2.1);
    EXPECT_EQ(eng().sceneName(), "ClassicGameEnd");
}

TEST_F(ClassicLevelTest, AGridWithNoHiddenLetterIsWonOnItsFirstFrame) {
    auto empty = fixtureLevel();
    empty.classic_boardletters = grid({});
    empty.classic_targetwords = {};
    // Two levels are supplied so that winning the first leads to the success scene rather than to
    // the end of the game.
    useGame({empty, empty});
    play();  // loads the scene and runs its first frame
    EXPECT_TRUE(Globals.ClLevelSuccess);
    d().advance(2.05);
    EXPECT_EQ(eng().sceneName(), "ClassicLevelEndSuccess");
}

// A win at 3.5 s would change the scene at 5.5 s, but the 5 s countdown ends first. The time-up
// path then has to pick the scene by whether the level was already won, not assume a loss.
TEST_F(ClassicLevelTest, TimeUp) {
    struct Case {
        bool winFirst;
        const char* next;
    };
    for (const Case c :
         {Case{false, "ClassicLevelEndFail"}, Case{true, "ClassicLevelEndSuccess"}}) {
        SCOPED_TRACE(c.next);
        useGame({fixtureLevel(), fixtureLevel()});
        Globals.CLBoardTime = 5;
        play();
        d().advance(3.5);
        if (c.winFirst) {
            for (const char* w : {"CAT", "DOG", "GOAT"}) submit(w);
        }
        // This brings the clock to 4.95 s, just before the countdown ends.
        d().advance(1.45);
        EXPECT_EQ(eng().sceneName(), "ClassicGame");
        d().advance(0.1);  // the countdown ends at 5 s, within 2 s of the win
        EXPECT_EQ(eng().sceneName(), c.next);
        // Won levels record the seconds left at the last frame before the change.
        if (c.winFirst) {
            EXPECT_EQ(Globals.CLremTime, 0);
        }
        EXPECT_NE(std::find(events().begin(), events().end(), "classicTimeUp"), events().end());
    }
}

TEST_F(ClassicLevelTest, MixAndClearEmptyTheRowAndBringEveryKeyBack) {
    play();
    std::vector<std::string> before = Globals.classic_letters;
    keyFor("C")->getComponent<engine::ui::Button>()->click();
    keyFor("A")->getComponent<engine::ui::Button>()->click();
    EXPECT_EQ(row()->GetWord(), "CA");
    // A pressed key leaves the tag search while its letter is in the row, so two of six pressed
    // leaves four.
    EXPECT_EQ(eng().findAllWithTag("tg_cltouchletter").size(), 4u);
    audio().clear();
    ASSERT_TRUE(buttonNamed("MixButton")->click());
    EXPECT_EQ(plays("rotate"), 1);
    EXPECT_EQ(row()->GetWord(), "");
    const auto keys = eng().findAllWithTag("tg_cltouchletter");
    EXPECT_EQ(keys.size(), 6u);
    std::vector<std::string> after = Globals.classic_letters;
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(timed()->TouchLetters[i]->getComponent<CLTouchLetterScript>()->t->text(),
                  after[i]);
    // Mixing may change the order but must neither lose nor double a letter, so both racks are
    // compared sorted.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);

    keyFor("G")->getComponent<engine::ui::Button>()->click();
    ASSERT_TRUE(buttonNamed("ClearButton")->click());
    // The record was last cleared before the mix, so this single click sound belongs to the clear
    // button; mixing plays only "rotate".
    EXPECT_EQ(plays("buttonClick"), 1);
    EXPECT_EQ(row()->GetWord(), "");
    EXPECT_EQ(eng().findAllWithTag("tg_cltouchletter").size(), 6u);
}

// Goes through taps on the screen instead of calling click(), so the path from touch to key is
// covered as well. GOD and DOG share the same three keys, so the second word can only be typed if
// submitting the first brought them back.
TEST_F(ClassicLevelTest, TappingKeysAndSubmitOnTheScreen) {
    play();
    for (char c : std::string("GOD")) tapOn(keyFor(std::string(1, c)));
    EXPECT_EQ(row()->GetWord(), "GOD");
    EXPECT_EQ(plays("letterTouch"), 3);
    EXPECT_EQ(eng().findAllWithTag("tg_cltouchletter").size(), 3u);
    tapOn(eng().find("SubmitButton"));
    EXPECT_EQ(Globals.CLbonusCnt, 1);
    EXPECT_EQ(infoText(), "Bonus Word +10");
    // A hidden key cannot be tapped twice: the row holds each key's letter once.
    for (char c : std::string("DOG")) tapOn(keyFor(std::string(1, c)));
    tapOn(eng().find("SubmitButton"));
    EXPECT_TRUE(cell(8)->isLetterRevealed());
    EXPECT_EQ(Globals.CLtargetCnt, 1);
}

TEST_F(ClassicLevelTest, BackButtonPauseStoreAndSettings) {
    Globals.keywordpath = {3, 5, 7};
    play();
    eng().setApplicationPaused(true);
    d().step();
    // The key path is written out as each number followed by an underscore, the last one included.
    EXPECT_EQ(timed()->oldkeywordPath, "3_5_7_");
    eng().setApplicationPaused(false);

    ASSERT_TRUE(buttonNamed("StoreButton")->click());
    ASSERT_TRUE(timed()->buySc.alive());
    // The store is added as the last child of the scene script's object, behind all its siblings
    // in the child order.
    EXPECT_EQ(timed()->object().children().back().get(), timed()->buySc.get());
    ASSERT_TRUE(buttonNamed("SettingsButton")->click());
    ASSERT_TRUE(timed()->settingSc.alive());
    EXPECT_NE(timed()->settingSc->findInChildren("SoundButton"), nullptr);
    EXPECT_EQ(plays("buttonClick"), 2);

    ASSERT_TRUE(buttonNamed("backButton")->click());
    EXPECT_EQ(plays("buttonClick"), 3);
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
    // The never-sleep setting the level switched on has to be off again once the scene is left.
    EXPECT_FALSE(engine::Screen::neverSleep());
}

TEST_F(ClassicLevelTest, TheTimeUpDialogOperations) {
    play();
    ClassicGameSceneScript* s = timed();
    s->showEndDialog();
    ASSERT_TRUE(s->nyDialog.alive());
    EXPECT_EQ(dialogController::str, Globals.msgClPlayMore);
    // The scene change is requested while the dialog is being shown, but it only happens on the
    // next step. That is why the dialog can still be clicked here.
    EXPECT_TRUE(eng().sceneLoadPending());  // changeScene at once
    s->onDialogClick(0);
    EXPECT_NE(std::find(events().begin(), events().end(), "classicViewAd"), events().end());
    d().step();
    // No target was found, so the pending change leads to the fail scene.
    EXPECT_EQ(eng().sceneName(), "ClassicLevelEndFail");

    useGame({fixtureLevel()});
    play();
    s = timed();
    s->onRewardedVideoClosed();
    d().step();
    // Closing the rewarded video puts the countdown at a minute; one step later it shows 00:59,
    // just as a fresh level shows 01:59.
    EXPECT_EQ(textOf("timerGame"), "00:59");
}

}  // namespace
}  // namespace game::testing

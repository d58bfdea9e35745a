// The tutorial scene "Tutorial2020" against the reference server on 127.0.0.1: from its
// answer on the home screen through every word, the turn and the final choice; a wrong
// trace; the back key; a tutorial that cannot be played.
#include "engine/core/Engine.h"
#include "game/board/BoardPlay.h"
#include "game/practice/SoloGameSceneScript.h"
#include "game/state/TutorialHelperCls.h"
#include "game/tutorial/TutorialSceneScript2020.h"
#include "tests/game/practice/PracticeFixture.h"

namespace game::testing {
namespace {

using tutorial::Phase;
using tutorial::TutorialSceneScript2020;

class TutorialSceneTest : public PracticeTest {
  protected:
    TutorialSceneScript2020* tut() { return eng().findComponent<TutorialSceneScript2020>(); }

    void startTutorial() {
        home();
        tapOn(eng().find("TutorialButton"));
        ASSERT_TRUE(reaches("Tutorial2020"));
        d().step(2);
        ASSERT_NE(tut(), nullptr);
        ASSERT_FALSE(Globals.wordsTutorialSelected.empty());
    }
    std::string message() { return textOf("MessagePanel"); }
    int badges() { return countNamed("TutorialPathBadge"); }
    // Traces every tutorial word along the path the scene shows for it.
    void traceEveryWord() {
        while (tut()->steps().phase() == Phase::Word) {
            const std::size_t step = tut()->steps().wordIndex();
            ASSERT_EQ(tut()->shownPath(), Globals.tutorialSelectedPaths[step]);
            slide(tut()->shownPath());
            ASSERT_EQ(tut()->steps().wordIndex(), step + 1);
        }
    }
    void turnTheBoard() {
        engine::Object* twist = eng().find("TwistButton");
        ASSERT_NE(twist, nullptr);
        tapOn(twist);
        d().advance(TutorialSceneScript2020::kFinalDelay + 0.2);
        ASSERT_EQ(tut()->steps().phase(), Phase::Final);
    }
    int storedFlag() { return engine::KeyValueStore::shared().getInt("tutorial", 0); }
};

TEST_F(TutorialSceneTest, FromTheAnswerToTheContestWithTheTutorialDone) {
    startTutorial();
    const auto& words = Globals.wordsTutorialSelected;
    EXPECT_EQ(message(), Globals.msgTutorial1 + text::toUpper(words[0]));
    EXPECT_EQ(badges(), static_cast<int>(Globals.tutorialSelectedPaths[0].size()));
    EXPECT_EQ(eng().find("TwistButton"), nullptr);  // not before the turn is asked for
    // The hand slides along the path: it starts on the first cell and moves on.
    engine::Object* hand = eng().find("TutorialHand");
    ASSERT_NE(hand, nullptr);
    const engine::Vec3 first = cell(tut()->shownPath().front())->object().position();
    d().advance(TutorialSceneScript2020::kHandRestStart + TutorialSceneScript2020::kHandStep);
    EXPECT_NE(hand->position().x, first.x);

    slide(tut()->shownPath());
    if (words.size() > 1) {
        EXPECT_EQ(message(), Globals.msgTutorial2 + text::toUpper(words[1]));
    }
    traceEveryWord();
    EXPECT_EQ(Globals.foundWords.size(), words.size());
    EXPECT_GT(Globals.score, 0);
    EXPECT_EQ(message(), Globals.msgTutorial3);
    EXPECT_EQ(badges(), 0);
    EXPECT_EQ(eng().find("TutorialHand"), nullptr);

    turnTheBoard();
    dialogController* final = dialogWindow("Dialog");
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(dialogController::str, Globals.msgTutorial4A);
    EXPECT_EQ(dialogController::str2, Globals.msgTutorial4);
    EXPECT_EQ(final->buttonNames,
              (std::vector<std::string>{Globals.msgTutorial6, Globals.msgTutorial5}));
    EXPECT_EQ(storedFlag(), 0);

    clickDialog(final, 0);
    EXPECT_EQ(storedFlag(), 1);
    EXPECT_TRUE(eventLogged("tutorialComplete"));
    // The home screen takes the hand-over (only it clears prevScene) and joins the contest at
    // once; by the time the dialog has closed its answer may already have led on to the
    // contest, so the scene is the home screen or the contest.
    ASSERT_TRUE(pumpUntil([&] { return Globals.prevScene.empty() && Globals.timeSum > 0; }));
    EXPECT_TRUE(eng().sceneName() == "StartNew" || eng().sceneName() == "Game2020")
        << eng().sceneName();
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::MULTI);
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(TutorialSceneTest, AFirstTimerSentFromTheContestIsToldTheContestComesAfter) {
    for (const bool fromContest : {true, false}) {
        SCOPED_TRACE(fromContest);
        Globals.joinCompetiton = fromContest;
        startTutorial();
        dialogController* note = dialogWindow("Dialog");
        EXPECT_EQ(note != nullptr, fromContest);
        EXPECT_FALSE(Globals.joinCompetiton);
        if (!note) continue;
        EXPECT_EQ(dialogController::str, TutorialSceneScript2020::kContestAfterTxt);
        EXPECT_EQ(dialogController::str2, TutorialSceneScript2020::kContestAfterNoteTxt);
        EXPECT_EQ(note->buttonNames, std::vector<std::string>{Globals.okTxt});
        // The first step follows the note.
        EXPECT_TRUE(tut()->shownPath().empty());
        clickDialog(note, 0);
        d().step(2);
        EXPECT_EQ(dialogWindow("Dialog"), nullptr);
        EXPECT_EQ(tut()->shownPath(), Globals.tutorialSelectedPaths[0]);
        EXPECT_EQ(message(),
                  Globals.msgTutorial1 + text::toUpper(Globals.wordsTutorialSelected[0]));
    }
}

TEST_F(TutorialSceneTest, AWrongTraceFlashesAndShowsThePathAgain) {
    startTutorial();
    const std::string hint = message();
    const std::vector<int> path = tut()->shownPath();
    ASSERT_GE(path.size(), 3u);
    // The path's cells backwards spell another word (or none): refused.
    const std::vector<int> backwards(path.rbegin(), path.rend());
    const int before = plays("wrong");
    slide(backwards);
    EXPECT_EQ(plays("wrong"), before + 1);
    EXPECT_EQ(tut()->steps().wordIndex(), 0u);
    EXPECT_EQ(Globals.score, 0);
    EXPECT_EQ(message(), hint);
    EXPECT_EQ(tut()->shownPath(), path);
    auto* panel = eng().find("MessagePanel")->getComponent<engine::ui::Image>();
    EXPECT_EQ(panel->color(), tut()->wrongColor);
    d().advance(0.5);
    EXPECT_EQ(panel->color(), tut()->panelColor);
    // Another word of the board that is not the one asked for is refused too.
    if (Globals.wordsTutorialSelected.size() > 1) {
        ASSERT_TRUE(traceWord(text::toUpper(Globals.wordsTutorialSelected[1])));
        EXPECT_EQ(tut()->steps().wordIndex(), 0u);
    }
    slide(path);
    EXPECT_EQ(tut()->steps().wordIndex(), 1u);
}

TEST_F(TutorialSceneTest, TheBackKeyLeavesWithoutMarkingTheTutorialDone) {
    startTutorial();
    slide(tut()->shownPath());
    d().keyDown(engine::Key::Escape);
    d().step();
    d().keyUp(engine::Key::Escape);
    d().step();
    // Asked first; "Leave" (1) goes home.
    EXPECT_EQ(eng().sceneName(), "Tutorial2020");
    dialogController* ask = dialogWindow("LeaveGameDialog");
    ASSERT_NE(ask, nullptr);
    clickDialog(ask, 1);
    d().step(2);
    EXPECT_EQ(eng().sceneName(), "StartNew");
    EXPECT_EQ(storedFlag(), 0);
    EXPECT_FALSE(eventLogged("tutorialComplete"));
    EXPECT_NE(Globals.prevScene, "tutorial");
}

TEST_F(TutorialSceneTest, ThePracticeButtonStartsASoloGame) {
    startTutorial();
    traceEveryWord();
    turnTheBoard();
    clickDialog(dialogWindow("Dialog"), 1);
    EXPECT_EQ(storedFlag(), 1);
    ASSERT_TRUE(reaches("gameSolo"));
    d().step(2);
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::SOLO);
    EXPECT_NE(eng().findComponent<practice::SoloGameSceneScript>(), nullptr);
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(TutorialSceneTest, ATutorialThatCannotBePlayedSendsThePlayerHome) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> paths;
    };
    const Case cases[] = {
        {"a cell off the board", {{1, 2, 20}}},
        {"a path that spells another word", {{3, 2, 1}}},
        {"no path", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals.boardletters = {"C", "A", "T", "D", "O", "G", "E", "E", "E", "E",
                                "E", "E", "E", "E", "E", "E", "E", "E", "E"};
        Globals.words = {"CAT"};
        Globals.keywordpath = {1, 2, 3};
        Globals.wordsTutorialSelected = {"CAT"};
        Globals.tutorialSelectedPaths = c.paths;
        log().clear();
        ASSERT_TRUE(d().loadScene("Tutorial2020"));
        d().step(2);
        EXPECT_EQ(log().errorCount(), 1);
        dialogController* w = dialogWindow("Dialog");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogController::str, Globals.connectionerrTutorialTxt);
        EXPECT_EQ(countNamed("TutorialPathBadge"), 0);
        clickDialog(w, 0);
        d().step();
        EXPECT_EQ(eng().sceneName(), "StartNew");
    }
}

}  // namespace
}  // namespace game::testing

// The practice scene "gameSolo" against the reference server on 127.0.0.1: solo and learner
// games joined from the home screen, played by sliding over the board, won, lost on the
// keyword or on time, and joined again from the scene; boards that cannot be played.
#include <algorithm>

#include "engine/storage/KeyValueStore.h"
#include "game/board/BoardLook.h"
#include "game/board/BoardPlay.h"
#include "game/board/WordRowsArea.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/board/wordScript.h"
#include "game/board/wordlistLetterScript.h"
#include "game/practice/ScrollArea.h"
#include "game/practice/SoloGameSceneScript.h"
#include "game/scenes/PracticeLayout.h"
#include "tests/game/practice/PracticeFixture.h"

namespace game::testing {
namespace {

using practice::SoloGameSceneScript;

class PracticeSceneTest : public PracticeTest {
  protected:
    SoloGameSceneScript* solo() { return eng().findComponent<SoloGameSceneScript>(); }
    const board::BoardPlay* core() { return eng().findComponent<board::BoardPlay>(); }

    // Joins from the home screen's button and closes the opening dialog; the countdown runs.
    void joinAndStart(const char* button) {
        home();
        tapOn(eng().find(button));
        ASSERT_TRUE(reaches("gameSolo"));
        d().step(2);
        dialogController* opening = dialogWindow("Dialog");
        ASSERT_NE(opening, nullptr);
        EXPECT_TRUE(Globals.gameEnded);  // no trace counts before the countdown
        clickDialog(opening, 0);
        ASSERT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Playing);
        EXPECT_FALSE(Globals.gameEnded);
    }
    // Traces the board's words longest first (skipping `skip`) until the score reaches
    // `target`; returns the words traced.
    std::vector<std::string> traceUntil(int target, const std::string& skip = "") {
        std::vector<std::string> traced;
        std::vector<std::string> words = Globals.words;
        // The extra words count the same, after the shown ones.
        for (const auto& w : Globals.extrawords) words.push_back(text::toUpper(w));
        for (const auto& w : words) {
            if (Globals.score >= target || solo()->stage() != SoloGameSceneScript::Stage::Playing)
                break;
            if (w == skip) continue;
            if (traceWord(w)) traced.push_back(w);
        }
        return traced;
    }
    void tapButton(const char* name) {
        engine::Object* o = eng().find(name);
        ASSERT_NE(o, nullptr) << name;
        tapOn(o);
        d().step();
    }
};

TEST_F(PracticeSceneTest, ASoloGameFromTheHomeScreenIsWonByTracingWords) {
    joinAndStart("PlaySoloButton");
    EXPECT_EQ(dialogController::str, Globals.soloTxt1);
    EXPECT_EQ(dialogController::str2, Globals.soloTxt2);
    EXPECT_TRUE(eventLogged("soloStart"));
    EXPECT_EQ(textOf("timerGame"), "00:39");

    const std::vector<std::string> traced = traceUntil(Globals.minSoloScore);
    ASSERT_GE(Globals.score, Globals.minSoloScore) << traced.size() << " words traced";
    // Each traced word was taken by the board and shown in the scene.
    EXPECT_EQ(core()->foundWords(), traced);
    EXPECT_EQ(textOf("PointsText"), std::to_string(Globals.score));
    EXPECT_EQ(textOf("FoundText"), std::to_string(core()->model().foundWords().size()) + "/" +
                                       std::to_string(Globals.words.size()) + " words");

    // Reaching the score does not end the game: the time does.
    EXPECT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Playing);
    d().advance(Globals.soloTime + 1);
    ASSERT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Over);
    EXPECT_TRUE(solo()->won());
    EXPECT_TRUE(Globals.soloSuccess);
    EXPECT_TRUE(Globals.gameEnded);
    EXPECT_TRUE(eventLogged("soloEnd"));
    ASSERT_TRUE(eng().find("ResultPanel"));
    EXPECT_EQ(textOf("Title"), Globals.levelCompleteSoloTxt);

    // The results: every word of the board, the traced ones ticked.
    tapButton("ResultsButton");
    engine::Object* list = eng().find("WordList");
    ASSERT_NE(list, nullptr);
    engine::Object* content = list->findChild("Panel")->findChild("Items")->findChild("Content");
    ASSERT_EQ(content->children().size(), Globals.words.size());
    const std::string ticked = board::look::foundMark().name;
    for (std::size_t i = 0; i < Globals.words.size(); ++i) {
        engine::Object* item = content->children()[i].get();
        const std::string word = item->findChild("Text")->getComponent<engine::ui::Text>()->text();
        EXPECT_EQ(word, Globals.words[i]);
        const bool found = std::find(traced.begin(), traced.end(), word) != traced.end();
        EXPECT_EQ(
            item->findChild("Image_ok")->getComponent<engine::ui::Image>()->sprite().name == ticked,
            found)
            << word;
    }
    // A slide up over the list shows its lower rows, never past the last one.
    auto* area = list->findChild("Panel")->findChild("Items")->getComponent<practice::ScrollArea>();
    ASSERT_GT(area->maxScroll(), 0.0f);
    const engine::Vec2 middle = engine::ui::screenPointOf(area->object());
    for (const float rise : {400.0f, 20000.0f}) {
        d().pointerDown(middle.x, middle.y, 0);
        d().step();
        d().pointerMove(middle.x, middle.y - rise / 2, 0);
        d().step();
        d().pointerMove(middle.x, middle.y - rise, 0);
        d().step();
        d().pointerUp(middle.x, middle.y - rise, 0);
        d().step();
    }
    EXPECT_FLOAT_EQ(area->scrollPosition(), area->maxScroll());
    tapButton("CloseButton");
    EXPECT_EQ(eng().find("WordList"), nullptr);  // hidden again
    // Opened again, the back key closes it and leaves the player on the result panel.
    tapButton("ResultsButton");
    ASSERT_NE(eng().find("WordList"), nullptr);
    d().keyDown(engine::Key::Escape);
    d().step();
    d().keyUp(engine::Key::Escape);
    d().step();
    EXPECT_EQ(eng().find("WordList"), nullptr);
    EXPECT_EQ(eng().sceneName(), "gameSolo");
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(PracticeSceneTest, TheWordRowsKeepAReadableScaleAndAFoundRowComesIntoView) {
    joinAndStart("PlaySoloButton");
    WordRowsArea* area = solo()->wordRows.get();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->rows.size(), Globals.words.size());
    EXPECT_GE(area->content()->localScale().y, scenes::kReadableRowScale);
    // The board's rows do not all fit: the last is scrolled to, then the word of the first
    // one is traced, and its row comes back into view as it opens.
    ASSERT_GT(area->maxScroll(), 0.0f);
    area->setScrollPosition(area->maxScroll());
    wordScript* first = area->rows.front().get();
    ASSERT_NE(first, nullptr);
    std::string word;
    for (const auto& w : Globals.words)
        if (first->isEqual(w)) word = w;
    ASSERT_TRUE(traceWord(word)) << word;
    d().step();
    EXPECT_LT(area->scrollPosition(), 40.0f);  // the first line at the top
    EXPECT_TRUE(first->isRevealed());
}

TEST_F(PracticeSceneTest, ALearnerWhoMissesTheKeywordSeesNoResults) {
    joinAndStart("PlayStudentButton");
    EXPECT_EQ(dialogController::str, Globals.learnerTxt1);
    EXPECT_TRUE(eventLogged("studentStart"));
    ASSERT_FALSE(Globals.keyword.empty());

    // A hint on the learner's board also opens the first and last letter of the word's row.
    const int coins = Globals.coins = 20;
    tapOn(eng().find("HintRowSolo")->findChild("HintButton"));
    d().step();
    ASSERT_EQ(Globals.coins, coins - Globals.hintCoinsSolo);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), Globals.coins);  // kept
    const auto* hints = eng().findComponent<hintwordcontrollerSolo>();
    ASSERT_EQ(hints->usedHintWords.size(), 1u);
    const std::string hinted = hints->usedHintWords[0];
    const wordScript* row = nullptr;
    for (const auto& child : eng().find("WordRows")->findChild("Content")->children())
        if (auto* r = child->getComponent<wordScript>(); r && r->isEqual(hinted)) row = r;
    ASSERT_NE(row, nullptr);
    std::string open;
    for (const auto& tile : row->letters)
        open += tile.get()->getComponent<wordlistLetterScript>()->isRevealed ? 'o' : '.';
    EXPECT_EQ(open, "o" + std::string(open.size() - 2, '.') + "o") << hinted;

    const std::vector<std::string> traced = traceUntil(Globals.minLearnerScore, Globals.keyword);
    ASSERT_GE(Globals.score, Globals.minLearnerScore) << traced.size() << " words traced";
    d().advance(Globals.soloTime + 1);
    ASSERT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Over);
    EXPECT_FALSE(solo()->won());
    EXPECT_FALSE(Globals.soloSuccess);
    EXPECT_TRUE(eventLogged("studentEnd"));
    EXPECT_EQ(textOf("Title"), Globals.failedSoloTxt);

    tapButton("ResultsButton");
    EXPECT_EQ(eng().find("WordList"), nullptr);
    EXPECT_EQ(textOf("Message"), Globals.notYetTxtStudent);
    EXPECT_EQ(log().errorCount(), 0);

    // Play again asks for a learner board.
    protocol::JoinResponse next;
    for (char c = 'a'; c <= 's'; ++c) next.boardletters.emplace_back(1, c);
    next.words = {"abc", "efg"};
    next.keywordpath = {"1", "2", "3"};
    answer("/learner", next.ToJSON());
    Globals.server = server_.base();
    tapButton("PlayAgainButton");
    ASSERT_TRUE(received(1));
    EXPECT_EQ(paths(), std::vector<std::string>{"/learner"});
    ASSERT_TRUE(pumpUntil([&] { return Globals.words == std::vector<std::string>{"ABC", "EFG"}; }));
    ASSERT_TRUE(reaches("gameSolo"));
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::LEARNER);
}

TEST_F(PracticeSceneTest, TimeUpFailsAndPlayAgainJoinsTheSameFlavour) {
    joinAndStart("PlaySoloButton");
    // A word and then nothing more: the time runs out below the score.
    ASSERT_TRUE(traceWord(Globals.words.back()));
    d().advance(Globals.soloTime + 1);
    ASSERT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Over);
    EXPECT_FALSE(solo()->won());
    EXPECT_EQ(textOf("Title"), Globals.failedSoloTxt);
    tapButton("ResultsButton");
    EXPECT_EQ(textOf("Message"), Globals.notYetTxt);
    // After the end no trace counts.
    const int score = Globals.score;
    traceWord(Globals.words.front());
    EXPECT_EQ(Globals.score, score);

    // A new board from the server: the scene starts again, from its opening dialog.
    const auto before = solo()->refAs<SoloGameSceneScript>();
    tapButton("PlayAgainButton");
    ASSERT_TRUE(pumpUntil([&] { return !before.get() && solo(); }));
    d().step();
    EXPECT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Opening);
    EXPECT_NE(dialogWindow("Dialog"), nullptr);
    EXPECT_EQ(eng().sceneName(), "gameSolo");
    EXPECT_EQ(Globals.gameMode, Globals::GAMEMODES::SOLO);
    EXPECT_EQ(Globals.score, 0);
    EXPECT_TRUE(Globals.foundWords.empty());
    EXPECT_EQ(Globals.boardletters.size(), 19u);
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(PracticeSceneTest, FindingEveryWordEndsTheGameBeforeTheTime) {
    // A board of two words from the scripted server; an extra word scores but is not needed.
    protocol::JoinResponse small;
    for (const char* l : {"C", "A", "T", "Q", "O", "G", "Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q", "Q",
                          "Q", "Q", "Q", "Q"})
        small.boardletters.emplace_back(l);
    small.words = {"cat", "cog"};
    small.extrawords = std::vector<std::string>{"goa"};
    small.keywordpath = {"1", "2", "3"};
    answer("/solo", small.ToJSON());
    Globals.server = server_.base();
    Globals.minSoloScore = 5;
    joinAndStart("PlaySoloButton");
    ASSERT_EQ(Globals.words, (std::vector<std::string>{"CAT", "COG"}));

    ASSERT_TRUE(traceWord("GOA"));
    EXPECT_EQ(Globals.score, 5);
    ASSERT_TRUE(traceWord("CAT"));
    EXPECT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Playing);
    d().advance(5);
    ASSERT_TRUE(traceWord("COG"));
    ASSERT_EQ(solo()->stage(), SoloGameSceneScript::Stage::Over);
    EXPECT_TRUE(solo()->won());
    EXPECT_EQ(textOf("Score"), "17 points, 2/2 words");
    // The countdown stops where it was and never ends the game a second time.
    engine::Object* frozen = eng().find("FrozenTime");
    ASSERT_NE(frozen, nullptr);
    const std::string left = frozen->getComponent<engine::ui::Text>()->text();
    EXPECT_LT(left, "00:40");
    EXPECT_GT(left, "00:30");
    EXPECT_EQ(eng().find("timerGame"), nullptr);
    d().advance(Globals.soloTime);
    int ends = 0;
    for (const auto& e : loggedEvents()) ends += e.name == "soloEnd";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(eng().find("HintRowSolo"), nullptr);  // no hints once the game is over
}

TEST_F(PracticeSceneTest, HomeAndTheBackKeyLeaveForTheHomeScreen) {
    joinAndStart("PlaySoloButton");
    // A game in play asks first: "Keep playing" (0) stays, "Leave" (1) goes home.
    for (const int button : {0, 1}) {
        d().keyDown(engine::Key::Escape);
        d().step();
        d().keyUp(engine::Key::Escape);
        d().step();
        EXPECT_EQ(eng().sceneName(), "gameSolo");
        dialogController* ask = dialogWindow("LeaveGameDialog");
        ASSERT_NE(ask, nullptr);
        clickDialog(ask, button);
        d().step(2);
    }
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

TEST_F(PracticeSceneTest, ABoardThatCannotBePlayedSendsThePlayerHome) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"18 letters", [] { Globals.boardletters.pop_back(); }},
        {"a keyword cell off the board", [] { Globals.keywordpath.push_back(20); }},
        {"no words", [] { Globals.words.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Globals.gameMode = Globals::GAMEMODES::SOLO;
        Globals.boardletters.assign(19, "A");
        Globals.words = {"AAA"};
        Globals.keywordpath = {1, 2, 3};
        c.spoil();
        log().clear();
        ASSERT_TRUE(d().loadScene("gameSolo"));
        d().step(2);
        EXPECT_EQ(log().errorCount(), 1);
        EXPECT_TRUE(Globals.gameEnded);
        dialogController* w = dialogWindow("Dialog");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogController::str, Globals.connectionerrSoloTxt);
        clickDialog(w, 0);
        d().step();
        EXPECT_EQ(eng().sceneName(), "StartNew");
    }
}

TEST_F(PracticeSceneTest, PlayAgainWithoutAConnectionOffersRetry) {
    joinAndStart("PlaySoloButton");
    d().advance(Globals.soloTime + 1);
    Globals.server = "http://127.0.0.1:" + std::to_string(closedPort());
    tapButton("PlayAgainButton");
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("Dialog") != nullptr; }));
    dialogController* w = dialogWindow("Dialog");
    EXPECT_EQ(dialogController::str, Globals.connectionerrSoloTxt);
    EXPECT_EQ(w->buttonNames, (std::vector<std::string>{Globals.okTxt, Globals.retryTxt}));
    // "OK" leaves the player on the result panel; the next try reaches a server.
    clickDialog(w, 0);
    EXPECT_EQ(eng().sceneName(), "gameSolo");
    EXPECT_NE(eng().find("ResultPanel"), nullptr);
    tapButton("PlayAgainButton");
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("Dialog") != nullptr; }));
    Globals.server = test::baseOf(*reference_);
    clickDialog(dialogWindow("Dialog"), 1);
    ASSERT_TRUE(pumpUntil(
        [&] { return solo() && solo()->stage() == SoloGameSceneScript::Stage::Opening; }));
}

TEST_F(PracticeSceneTest, ARefusedAnswerToPlayAgainGoesHomeWithTheConnectionText) {
    joinAndStart("PlaySoloButton");
    d().advance(Globals.soloTime + 1);
    // The next join gets a board of 18 letters from the scripted server.
    protocol::JoinResponse bad;
    for (char c = 'a'; c < 'a' + 18; ++c) bad.boardletters.emplace_back(1, c);
    bad.words = {"abc"};
    bad.keywordpath = {"1", "2", "3"};
    answer("/solo", bad.ToJSON());
    Globals.server = server_.base();
    log().clear();
    tapButton("PlayAgainButton");
    ASSERT_TRUE(received(1));
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("Dialog") != nullptr; }));
    EXPECT_EQ(log().errorCount(), 1);
    EXPECT_EQ(dialogController::str, Globals.connectionerrSoloTxt);
    EXPECT_EQ(eng().sceneName(), "gameSolo");
    clickDialog(dialogWindow("Dialog"), 0);
    d().step();
    EXPECT_EQ(eng().sceneName(), "StartNew");
}

}  // namespace
}  // namespace game::testing

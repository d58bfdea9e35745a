// The guess row and the two hint rows: tiles widening the row, the masking of hinted words,
// buying hints with and without enough coins, paging, the practice row's counter, and the
// coin balance after a hint in the key-value store.
#include "game/board/hintwordcontroller.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/widgets/dialogController.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

float widthOf(const engine::Object& o) {
    return engine::ui::rectTransformOf(const_cast<engine::Object&>(o)).width();
}

class RowsTest : public BoardTest {
  protected:
    hintwordcontroller* hintRow() {
        auto* r = scenes::createHintRow(canvas(), {0, 480, 0});
        d().step();
        return r;
    }
    hintwordcontrollerSolo* soloRow() {
        auto* r = scenes::createSoloHintRow(canvas(), {0, 480, 0});
        d().step();
        return r;
    }
    // The not-enough-coins dialogs in the scene.
    std::vector<dialogController*> dialogs() {
        std::vector<dialogController*> out;
        for (const auto& r : eng().roots())
            for (auto* dc : r->getComponentsInChildren<dialogController>()) out.push_back(dc);
        return out;
    }
    static bool visible(const engine::Ref<engine::ui::Button>& b) {
        return b.get() && b->object().activeSelf();
    }
};

TEST_F(RowsTest, TheGuessRowWidensByEachTileAndClearsBackTo150) {
    makeGuessRow();
    EXPECT_FLOAT_EQ(widthOf(guess_->object()), 150);
    guess_->AddLetter("H");
    const float w = widthOf(*guess_->guessletters[0].get());
    ASSERT_GT(w, 0);
    guess_->AddLetter("O");
    guess_->AddLetter("U");
    EXPECT_FLOAT_EQ(widthOf(guess_->object()), 150 + 3 * w);
    EXPECT_FLOAT_EQ(engine::ui::rectTransformOf(guess_->object()).height(), 150);
    EXPECT_EQ(guess_->getWord(), "HOU");
    EXPECT_EQ(guess_->tileText(), "HOU");
    // The tiles sit side by side, centred, in reading order.
    EXPECT_FLOAT_EQ(guess_->guessletters[0]->localPosition().x, -w);
    EXPECT_FLOAT_EQ(guess_->guessletters[2]->localPosition().x, w);
    std::vector<engine::Ref<engine::Object>> tiles = guess_->guessletters;
    guess_->clear();
    EXPECT_EQ(guess_->getWord(), "");
    EXPECT_FLOAT_EQ(widthOf(guess_->object()), 150);
    for (const auto& t : tiles) EXPECT_EQ(t.get(), nullptr);
}

TEST_F(RowsTest, TheGuessRowSendsOneStarPerLetterToThePoints) {
    engine::Object* points = makePoints();
    makeGuessRow();
    guess_->animate("HOUSE");
    d().step();
    EXPECT_EQ(countNamed(scenes::kGuessStarTemplate), 5);
    EXPECT_EQ(points->childCount(), 5u);
    d().advance(2.0);
    EXPECT_EQ(countNamed(scenes::kGuessStarTemplate), 0);
}

TEST_F(RowsTest, AHintCostsItsCoinsAndShowsTheNextWordMasked) {
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{5, true}, Case{4, false}, Case{0, false}, Case{12, true}}) {
        SCOPED_TRACE(c.coins);
        Globals.coins = c.coins;
        Globals.hintRevealTotal = 0;
        dialogController::str2 = "kept";
        hintwordcontroller* row = hintRow();
        const std::size_t dialogsBefore = dialogs().size();
        const int keptBefore = engine::KeyValueStore::shared().getInt("coinbalance", -1);
        row->onHintButtonClick();
        d().step();
        EXPECT_EQ(Globals.coins, c.bought ? c.coins - 5 : c.coins);
        EXPECT_EQ(Globals.hintRevealTotal, c.bought ? 1 : 0);
        EXPECT_EQ(row->getWord(), c.bought ? "HO_SE" : "");
        EXPECT_EQ(row->tileText(), c.bought ? "HO_SE" : "");
        // A hint bought keeps the new balance; a refused one writes nothing.
        EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1),
                  c.bought ? c.coins - 5 : keptBefore);
        EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("coins"));
        ASSERT_EQ(dialogs().size(), dialogsBefore + (c.bought ? 0 : 1));
        if (!c.bought) {
            dialogController* dc = dialogs().back();
            EXPECT_EQ(dialogController::str, Globals.notEnoughCoinsWebTxt);
            EXPECT_EQ(dialogController::str2, "kept");
            EXPECT_EQ(dc->buttonNames, std::vector<std::string>({"OK"}));
            // The dialog is centred on the row's parent and drawn over the whole scene.
            engine::Object* root = dc->object().parent();
            EXPECT_EQ(root->parent(), canvas());
            EXPECT_EQ(root->siblingIndex(), static_cast<int>(canvas()->childCount()) - 1);
            const engine::Vec3 centre = row->object().parent()->position();
            EXPECT_NEAR(root->position().x, centre.x, 0.01);
            EXPECT_NEAR(root->position().y, centre.y, 0.01);
            engine::destroy(root);
        }
        engine::KeyValueStore::shared().deleteKey("coins");
        eng().destroy(row->object().parent()->parent());
        d().step();
    }
}

TEST_F(RowsTest, TheNotEnoughCoinsDialogCoversTheBoard) {
    Globals.coins = 1;
    hintwordcontroller* row = hintRow();
    makeBoard();
    row->onHintButtonClick();
    d().step();
    ASSERT_EQ(dialogs().size(), 1u);
    const engine::Vec2 p = screenOf(10);
    d().pointerDown(p.x, p.y, 0);
    d().step();
    d().pointerUp(p.x, p.y, 0);
    d().step();
    EXPECT_TRUE(trace().empty());
}

TEST_F(RowsTest, HintsStopAtTheLimitAndWhenNoWordIsLeft) {
    Globals.coins = 100;
    Globals.words = {"HOUSE", "HOUSES", "TRAVELS", "SOUTH", "HOURS", "USE", "SEA", "SET"};
    Globals.foundWords = {"SOUTH"};
    hintwordcontroller* row = hintRow();
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        row->onHintButtonClick();
        shown.push_back(row->getWord());
    }
    // HOUSE and HOUSES differ; SEA and SET share "SE_" and count as one; the 7th does nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{"HO_SE", "HO_SE_", "TR_VE_S", "HO_RS", "US_", "SE_",
                                               "SE_"}));
    EXPECT_EQ(Globals.hintRevealTotal, 6);
    EXPECT_EQ(Globals.coins, 70);
    EXPECT_EQ(row->activeHintWords,
              (std::vector<std::string>{"HOUSE", "HOUSES", "TRAVELS", "HOURS", "USE", "SEA"}));

    // With the limit raised, no word is left to hint: nothing is charged.
    Globals.hintRevealMax = 10;
    row->onHintButtonClick();
    EXPECT_EQ(Globals.coins, 70);
    EXPECT_EQ(Globals.hintRevealTotal, 6);
}

TEST_F(RowsTest, PagingThroughHintedWordsAndFindingThem) {
    Globals.coins = 100;
    hintwordcontroller* row = hintRow();
    EXPECT_FALSE(visible(row->btnLeft));
    row->onHintButtonClick();
    EXPECT_FALSE(visible(row->btnRight));  // one word: no paging
    row->onHintButtonClick();
    row->onHintButtonClick();
    EXPECT_TRUE(visible(row->btnLeft));
    EXPECT_TRUE(visible(row->btnRight));
    EXPECT_EQ(row->currentIdx, 2);
    EXPECT_EQ(row->getWord(), "SO_TH");
    row->showNext();
    EXPECT_EQ(row->currentIdx, 2);
    row->showPrev();
    row->showPrev();
    row->showPrev();
    EXPECT_EQ(row->currentIdx, 0);
    EXPECT_EQ(row->getWord(), "HO_SE");
    row->showNext();
    row->showNext();
    // The shown word (index 2) is found: the row shows the new last word.
    Globals.foundWords = {"SOUTH"};
    row->checkMatch("SOUTH");
    EXPECT_EQ(row->currentIdx, 1);
    EXPECT_EQ(row->getWord(), "TR_VE_S");
    EXPECT_EQ(row->tileText(), "TR_VE_S");
    // A word found that was not hinted changes nothing shown.
    Globals.foundWords.push_back("USE");
    row->checkMatch("USE");
    EXPECT_EQ(row->getWord(), "TR_VE_S");
    // Finding the rest: the last one clears the row and hides the paging buttons.
    Globals.foundWords.push_back("HOUSE");
    row->checkMatch("HOUSE");
    EXPECT_FALSE(visible(row->btnLeft));
    EXPECT_EQ(row->getWord(), "TR_VE_S");
    Globals.foundWords.push_back("TRAVELS");
    row->checkMatch("TRAVELS");
    EXPECT_EQ(row->getWord(), "");
    EXPECT_TRUE(row->guessletters.empty());
    EXPECT_FALSE(visible(row->btnLeft));
    EXPECT_FALSE(visible(row->btnRight));
    EXPECT_FLOAT_EQ(widthOf(row->object()), 150);
}

TEST_F(RowsTest, TheHintHolderComesBackToTheRowsCentre) {
    Globals.coins = 10;
    hintwordcontroller* row = hintRow();
    row->guessHolder->setLocalPosition({320, 12, 3});
    row->onHintButtonClick();
    EXPECT_EQ(row->guessHolder->localPosition(), (engine::Vec3{0, 12, 3}));
}

TEST_F(RowsTest, TheSoloRowCountsPagesAndRevealsInFull) {
    Globals.coins = 7;
    Globals.foundWords = {"TRAVELS"};
    hintwordcontrollerSolo* row = soloRow();
    EXPECT_FALSE(row->Tick->activeSelf());
    EXPECT_EQ(row->stats->text(), "1/4");
    EXPECT_EQ(row->tileText(), "HO_SE");
    row->showNext();
    EXPECT_EQ(row->stats->text(), "2/4");
    EXPECT_EQ(row->tileText(), "SO_TH");
    row->showNext();
    row->showNext();
    EXPECT_EQ(row->stats->text(), "4/4");
    EXPECT_EQ(row->tileText(), "US_");
    row->showNext();  // the last word: nothing changes
    EXPECT_EQ(row->stats->text(), "4/4");
    EXPECT_EQ(row->tileText(), "US_");

    // A hint shows the word in full, once; paging away and back shows it in full again.
    row->onHintButtonClick();
    EXPECT_EQ(row->tileText(), "USE");
    EXPECT_EQ(Globals.coins, 2);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), 2);
    Globals.coins = 50;
    row->onHintButtonClick();
    EXPECT_EQ(Globals.coins, 50);
    row->showPrev();
    EXPECT_EQ(row->tileText(), "HO_RS");
    row->showNext();
    EXPECT_EQ(row->tileText(), "USE");
    for (int i = 0; i < 5; ++i) row->showPrev();
    EXPECT_EQ(row->stats->text(), "1/4");

    // Not enough coins: the dialog, nothing revealed.
    Globals.coins = 4;
    row->onHintButtonClick();
    d().step();
    EXPECT_EQ(row->tileText(), "HO_SE");
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(Globals.coins, 4);
}

TEST_F(RowsTest, AFoundSoloWordShowsWithItsTickThenTheRowWrapsOrEmpties) {
    Globals.coins = 100;
    hintwordcontrollerSolo* row = soloRow();
    for (int i = 0; i < 4; ++i) row->showNext();
    ASSERT_EQ(row->stats->text(), "5/5");
    // The last word is found: tick and the word in full for 2 s, then the first remaining.
    Globals.foundWords = {"USE"};
    row->checkMatch("USE");
    EXPECT_TRUE(row->Tick->activeSelf());
    EXPECT_EQ(row->tileText(), "USE");
    d().advance(1.9);
    EXPECT_EQ(row->tileText(), "USE");
    d().advance(0.2);
    EXPECT_FALSE(row->Tick->activeSelf());
    EXPECT_EQ(row->stats->text(), "1/4");
    EXPECT_EQ(row->tileText(), "HO_SE");
    // Paging from an index past the end also starts over at the first remaining word.
    row->currentIdx = 3;
    Globals.foundWords = {"USE", "HOURS"};
    row->showNext();
    EXPECT_EQ(row->stats->text(), "1/3");
    // Every word found: the row shows nothing, and a hint can neither be bought nor pressed.
    Globals.foundWords = kFixtureWords;
    row->showCurrent();
    EXPECT_EQ(row->tileText(), "");
    EXPECT_EQ(row->stats->text(), "");
    EXPECT_FALSE(row->hintButton->interactable());
    row->onHintButtonClick();
    row->showNext();
    row->showPrev();
    EXPECT_EQ(Globals.coins, 100);
    EXPECT_EQ(row->tileText(), "");
}

TEST_F(RowsTest, ASoloRowWithoutWordsShowsNothing) {
    Globals.words.clear();
    hintwordcontrollerSolo* row = soloRow();
    EXPECT_EQ(row->tileText(), "");
    EXPECT_EQ(row->stats->text(), "");
    EXPECT_FALSE(row->hintButton->interactable());
    EXPECT_EQ(hintwordcontrollerSolo::makeSoloWord("TRAVELS"), "TR_VE_S");
    EXPECT_EQ(hintwordcontrollerSolo::makeHintWord("TRAVELS"), "TRAVELS");
}

}  // namespace
}  // namespace game::testing

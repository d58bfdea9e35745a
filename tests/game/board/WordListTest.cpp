// The word rows of the board modes (hidden tiles, stars flying to the points display, the
// hint patterns) and the fillers of the word list after a contest.
#include "engine/ui/Button.h"
#include "game/board/ContentFillerWord.h"
#include "game/board/listwordController.h"
#include "game/board/wordScript.h"
#include "game/board/wordlistLetterScript.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

// Tests of one word row at a time. SetUp puts a points display in the scene before a row is made,
// because the number of stars a reveal launches depends on one being there. Each test then builds
// a row with row(), calls its reveal or hint methods, and reads the outcome back from the tiles
// and from the stars and markers present in the scene.
class WordRowTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        points_ = makePoints();
    }
    // Makes a row at x -500, y 900 and runs one frame before handing it over, so a test gets a row
    // whose scripts have had a frame to start. The positions expected further down are worked out
    // from these two numbers.
    wordScript* row(const std::string& word) {
        auto* r = scenes::createWordRow(canvas(), {-500, 900, 0}, word);
        d().step();
        return r;
    }
    // "o" for an open tile, "-" for a hidden one, in letter order.
    static std::string opened(wordScript* r) {
        // Reads the flag of each tile and not of the row, since the two can differ: after a hint
        // on HOUSE the row counts as revealed while this string is still "o-o-o".
        std::string s;
        for (const auto& l : r->letters)
            s += l->getComponent<wordlistLetterScript>()->isRevealed ? 'o' : '-';
        return s;
    }
    // Counts stars in the whole scene, not those of one row, so rows made earlier in the same test
    // add to the number. The same holds for markers().
    int stars() { return countNamed(scenes::kWordStarTemplate); }
    int markers() { return countNamed(scenes::kHintMarkerTemplate); }

    engine::Object* points_ = nullptr;
};

// A row made while its scene is being built, before anything in it has started, keeps its
// tiles where it put them once the scene runs and is laid out.
TEST_F(WordRowTest, ARowMadeWhileItsSceneIsBuiltKeepsItsTilesInPlace) {
    // The row is made directly and not through row(), because row() steps the driver and here the
    // scene is still being built.
    engine::Scenes::add("RowAtBuild", [] {
        engine::Object* canvas = engine::ui::createCanvas("RowCanvas");
        scenes::createWordRow(canvas, {-500, 900, 0}, "HOUSE");
    });
    ASSERT_TRUE(d().loadScene("RowAtBuild"));
    d().step();
    d().step();
    // The build callback returns nothing to the test, so the row has to be looked up once the
    // scene is running.
    auto* r = eng().findComponent<wordScript>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->letters.size(), 5u);
    // The pitch is the tile's own width plus a gap of 8, so tile 0 sits at 0 and tile 3 at 3 * (w
    // + 8). Measuring the width keeps the test valid if the template's size changes.
    const float w = engine::ui::rectTransformOf(*r->letters[0].get()).width();
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(r->letters[i]->localPosition().x, static_cast<float>(i) * (w + 8))
            << "tile " << i;
}

TEST_F(WordRowTest, ARowIsBuiltHiddenWithTiles8UnitsApart) {
    wordScript* r = row("HOUSE");
    ASSERT_EQ(r->letters.size(), 5u);
    const float w = engine::ui::rectTransformOf(*r->letters[0].get()).width();
    for (std::size_t i = 0; i < 5; ++i) {
        engine::Object* t = r->letters[i].get();
        EXPECT_FLOAT_EQ(t->localPosition().x, static_cast<float>(i) * (w + 8));
        auto* tile = t->getComponent<wordlistLetterScript>();
        EXPECT_EQ(tile->tx->text(), std::string(1, "HOUSE"[i]));
        // A hidden tile already holds its letter, but the object that shows the text is switched
        // off. Opening the tile therefore only has to activate it.
        EXPECT_FALSE(tile->tx->object().activeSelf());
        EXPECT_EQ(t->getComponent<engine::ui::Image>()->sprite().name, "word-hidden");
    }
    EXPECT_EQ(opened(r), "-----");
    // The tiles stay where the row put them once the layout has run (the first one too, which
    // the row leaves where its template made it).
    d().step();
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(r->letters[i]->localPosition().x, static_cast<float>(i) * (w + 8))
            << "tile " << i << " after a frame";
    EXPECT_FALSE(r->isRevealed());
    EXPECT_TRUE(r->isEqual("HOUSE"));
    // The comparison is case-sensitive, so callers must pass a word in the same case as the row's.
    EXPECT_FALSE(r->isEqual("house"));
    // The right edge is the row's x, plus four whole pitches to reach the fifth tile, plus that
    // tile's width. The gap after the last tile is not counted.
    EXPECT_FLOAT_EQ(r->getTheRightX(), -500 + 4 * (w + 8) + w);
    // setY moves down by whole row pitches from where the row is.
    const float h = engine::ui::rectTransformOf(r->object()).height();
    // With a row height of 92, for example, the pitch would be 100 and setY(2) would take the row
    // from 900 to 700. The x stays untouched.
    r->setY(2);
    EXPECT_FLOAT_EQ(r->object().localPosition().y, 900 - 2 * (h + 8));
    EXPECT_FLOAT_EQ(r->object().localPosition().x, -500);
}

TEST_F(WordRowTest, AFoundWordsStarsFlyToThePointsDisplayAndAreDestroyed) {
    wordScript* r = row("HOUSE");
    r->reveal();
    EXPECT_TRUE(r->isRevealed());
    EXPECT_EQ(opened(r), "ooooo");
    EXPECT_EQ(stars(), 5);
    // The stars are children of the points display and not of their tiles, which is why its child
    // count rises to five here and must be back at zero after the flight.
    EXPECT_EQ(points_->childCount(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(log().has("Reveal letter " + std::to_string(i))) << i;
    auto* first = r->letters[0]->getComponent<wordlistLetterScript>();
    engine::Object* star = first->star.get();
    ASSERT_NE(star, nullptr);
    // The star has another parent than the tile, so only world positions can show that it starts
    // on top of its letter.
    EXPECT_NEAR(star->position().x, r->letters[0]->position().x, 0.01);
    EXPECT_EQ(r->letters[0]->getComponent<engine::ui::Image>()->sprite().name, "word-open");
    EXPECT_TRUE(first->tx->object().activeSelf());
    // Twice: no second flight.
    r->reveal();
    EXPECT_EQ(stars(), 5);
    // Half a second in, the star must still be flying; after 1.1 seconds in total it must be gone.
    // A change to the flight time has to stay between these two limits.
    d().advance(0.5);
    ASSERT_NE(first->star.get(), nullptr);
    const float halfway = first->star->position().y;
    // On its way up to the points display.
    EXPECT_GT(halfway, r->letters[0]->position().y);
    EXPECT_LT(halfway, points_->position().y);
    d().advance(0.6);
    EXPECT_EQ(stars(), 0);
    // The tile's handle is read again here because it turns null once the star is destroyed. The
    // raw pointer taken earlier would be dangling by now.
    EXPECT_EQ(first->star.get(), nullptr);
    EXPECT_EQ(points_->childCount(), 0u);
}

TEST_F(WordRowTest, WithoutAPointsDisplayTheLettersOpenWithoutStars) {
    // The display is destroyed and a frame is run before the row is made, so the row finds none.
    // points_ dangles from here on and must not be used again in this test.
    eng().destroy(points_);
    d().step();
    wordScript* r = row("USE");
    r->reveal();
    EXPECT_EQ(opened(r), "ooo");
    EXPECT_EQ(stars(), 0);
}

// The pattern depends on the word's length. Lengths 3, 5 and 10 have one in these cases, while 2
// and 11 have none: revealHint then returns false, opens nothing and leaves the row unrevealed.
TEST_F(WordRowTest, HintsOpenTheLettersOfTheirPattern) {
    struct Case {
        const char* word;
        const char* opens;
        bool pattern;
    };
    for (const Case c : {Case{"USE", "o-o", true}, Case{"HOUSE", "o-o-o", true},
                         Case{"TRAVELLERS", "oo-oo--ooo", true}, Case{"AB", "--", false},
                         Case{"OVERTHINKER", "-----------", false}}) {
        SCOPED_TRACE(c.word);
        wordScript* r = row(c.word);
        // Rows of earlier cases stay on the canvas with their markers, so only the difference
        // counts. When HOUSE is tested, the two markers of USE are already there and three more
        // must appear.
        const int before = markers();
        EXPECT_EQ(r->revealHint(), c.pattern);
        EXPECT_EQ(opened(r), c.opens);
        EXPECT_EQ(r->isRevealed(), c.pattern);
        EXPECT_EQ(stars(), 0);
        const int opens = static_cast<int>(std::count(c.opens, c.opens + strlen(c.opens), 'o'));
        EXPECT_EQ(markers() - before, opens);
    }
}

// The hint opens letters 1, 3 and 5 of HOUSE, leaving O and S for two stars. The row already
// reports itself revealed at that point, so reveal() must not take that flag as a reason to stop.
// The three hint markers outlive the reveal.
TEST_F(WordRowTest, RevealAfterAHintFliesStarsOnlyForTheClosedLetters) {
    wordScript* r = row("HOUSE");
    r->revealHint();
    r->reveal();
    EXPECT_EQ(opened(r), "ooooo");
    EXPECT_EQ(stars(), 2);
    EXPECT_EQ(markers(), 3);
}

TEST_F(WordRowTest, TheStudentHintOpensTheFirstAndLastLetter) {
    // The short words are the edge cases: in "A" the first and last letter are the same tile, and
    // "" has no tile to open at all.
    for (const auto& [word, opens] :
         std::vector<std::pair<std::string, std::string>>{{"HOUR", "o--o"}, {"A", "o"}, {"", ""}}) {
        SCOPED_TRACE(word);
        wordScript* r = row(word);
        r->revealHintStudent();
        EXPECT_EQ(opened(r), opens);
        // Unlike revealHint, this hint leaves the row unrevealed.
        EXPECT_FALSE(r->isRevealed());
    }
}

class WordListFillerTest : public BoardTest {
  protected:
    static std::string textOf(engine::Object* item) {
        return item->findChild("Text")->getComponent<engine::ui::Text>()->text();
    }
    static std::string markOf(engine::Object* item) {
        return item->findChild("Image_ok")->getComponent<engine::ui::Image>()->sprite().name;
    }
    // Adds a new filler to the canvas on each call and gives it the template and the two mark
    // sprites it draws with.
    ContentFillerWord* filler() {
        auto* f = canvas()->addComponent<ContentFillerWord>();
        f->listItemTemplate = engine::Template::named(scenes::kWordListItemTemplate);
        f->okSprite = board::look::foundMark();
        f->nokSprite = board::look::notFoundMark();
        return f;
    }
};

TEST_F(WordListFillerTest, ItemsListTheWordsInOrderWithTheirFoundMarks) {
    Globals.foundWords = {"SOUTH", "USE"};
    ContentFillerWord* f = filler();
    engine::ListFiller& list = *f;
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemType(3), 0);
    std::vector<std::pair<std::string, std::string>> shown;
    engine::Object* reused = nullptr;
    // Seven positions over five words show the wrap: position 5 gives word 0, HOUSE, and position
    // 6 gives word 1, TRAVELS.
    for (int p = 0; p < 7; ++p) {
        // The list hands a row back for refilling from the third position on.
        engine::Object* item = list.GetListItem(p, 0, p >= 2 ? reused : nullptr);
        ASSERT_NE(item, nullptr);
        if (p >= 2) {
            EXPECT_EQ(item, reused);
        }
        reused = item;
        // Text and mark are copied at once, because the next pass refills the same item. Position
        // 3 follows the found SOUTH in that item, so a refill must also set the mark back to
        // not-found.
        shown.emplace_back(textOf(item), markOf(item));
    }
    EXPECT_EQ(f->itemCount, 5);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"HOUSE", "not-found"},
                                                                       {"TRAVELS", "not-found"},
                                                                       {"SOUTH", "found"},
                                                                       {"HOURS", "not-found"},
                                                                       {"USE", "found"},
                                                                       {"HOUSE", "not-found"},
                                                                       {"TRAVELS", "not-found"}}));

    // The 2020 filler draws through the item's controller.
    auto* f2 = canvas()->addComponent<ContentFillerWord2020>();
    f2->listItemTemplate = engine::Template::named(scenes::kWordListItemTemplate);
    engine::Object* item = f2->GetListItem(4, 0, nullptr);
    EXPECT_EQ(textOf(item), "USE");
    EXPECT_EQ(markOf(item), "found");
    // In C++ -1 % 5 is -1, so a plain remainder would not give a valid index. The expected one is
    // 4, the word USE.
    f2->GetListItem(-1, 0, item);  // a position before the first wraps to the last
    EXPECT_EQ(textOf(item), "USE");
    f2->GetListItem(0, 0, item);
    EXPECT_EQ(markOf(item), "not-found");
    EXPECT_EQ(f2->GetItemCount(), 5);
}

TEST_F(WordListFillerTest, TheLearnersItemButtonIsOpaqueAndUsableOthersAsTheTemplateHasThem) {
    // A template whose button is dimmed and locked, as a list may have it: the learner's
    // items open it up, the other flavours leave it as it is.
    engine::Template::add("DimmedWordListItem", [] {
        engine::Object* item =
            engine::Template::named(scenes::kWordListItemTemplate).instantiate(nullptr, false);
        engine::Object* b = item->findChild("Button");
        b->getComponent<engine::ui::Button>()->setInteractable(false);
        auto* img = b->getComponent<engine::ui::Image>();
        img->setColor(img->color().withAlpha(0.3f));
        return item;
    });
    for (const char* t : {"DimmedWordListItem", scenes::kWordListItemTemplate.data()}) {
        // Compared as string_view because == on two const char* would compare addresses and not
        // the text.
        const bool dimmed = std::string_view(t) == "DimmedWordListItem";
        for (const auto mode :
             {Globals::GAMEMODES::LEARNER, Globals::GAMEMODES::SOLO, Globals::GAMEMODES::MULTI}) {
            SCOPED_TRACE(std::string(t) + " " + std::to_string(static_cast<int>(mode)));
            Globals.gameMode = mode;
            ContentFillerWord* f = filler();
            f->listItemTemplate = engine::Template::named(t);
            engine::Object* item = f->GetListItem(0, 0, nullptr);
            engine::Object* b = item->findChild("Button");
            // Only a dimmed template outside learner mode stays closed: the dimmed one in SOLO
            // keeps alpha 0.3 and a locked button, while in LEARNER it gets alpha 1 and a usable
            // one.
            const bool open = mode == Globals::GAMEMODES::LEARNER || !dimmed;
            EXPECT_FLOAT_EQ(b->getComponent<engine::ui::Image>()->color().a, open ? 1.0f : 0.3f);
            EXPECT_EQ(b->getComponent<engine::ui::Button>()->interactable(), open);
        }
    }
}

TEST_F(WordListFillerTest, WithoutAWordListTheItemsAreBlank) {
    Globals.words.clear();
    ContentFillerWord* f = filler();
    // An empty word list still reports ten items, while itemCount, checked below, holds the real
    // number of words, 0. Position 3 must not be wrapped by that count, as a remainder by zero is
    // undefined.
    EXPECT_EQ(f->GetItemCount(), 10);
    engine::Object* item = f->GetListItem(3, 0, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(textOf(item), "");
    EXPECT_EQ(markOf(item), "not-found");
    EXPECT_EQ(f->itemCount, 0);
    // Without a template there is nothing to fill.
    f->listItemTemplate = engine::Template();
    // Code that asks for an item must therefore be ready for a null result.
    EXPECT_EQ(f->GetListItem(0, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace game::testing

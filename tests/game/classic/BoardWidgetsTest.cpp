// The classic board widgets on their own and inside the level scene.
#include "ClassicFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/classic/CLbordController.h"
#include "game/classic/CLletterControllerScript.h"
#include "game/classic/CLwordScript.h"
#include "game/scenes/ClassicTemplates.h"

namespace game::testing {
namespace {

namespace ui = engine::ui;
using Status = Globals::CL_LETTER_STATUS;

// Adds nothing to ClassicTest, which opens the world and starts the driver but loads no scene.
// Tests that need the level scene call play() first, since row(), cell() and gridScript() look
// their objects up in the loaded scene. The ring test registers and loads a small scene of its
// own, and LetterPoints needs none.
class BoardWidgetsTest : public ClassicTest {};

TEST_F(BoardWidgetsTest, TheGuessRowFillsFromTheFirstSlotAndDropsASeventhLetter) {
    play();
    CLGuessLetterController* g = row();
    EXPECT_EQ(g->GetWord(), "");
    for (const char* l : {"C", "A", "T"}) g->Add(l);
    EXPECT_EQ(g->GetWord(), "CAT");
    for (const char* l : {"D", "O", "G"}) g->Add(l);
    // The six slots are full by now, so the S is dropped and the word stays CATDOG.
    g->Add("S");
    EXPECT_EQ(g->GetWord(), "CATDOG");
    g->clear();
    for (const auto& slot : g->letters) EXPECT_EQ(slot->text(), "_");
    // letterClicked adds the rack letter of that key.
    g->letterClicked(4);
    EXPECT_EQ(g->GetWord(), Globals.classic_letters[4]);
}

TEST_F(BoardWidgetsTest, AKeyWritesTheLetterItShowsAndTheSlotsMirrorTheGuess) {
    play();
    // keyFor() matches the label a key shows, so the key is found before the rack list is
    // overwritten.
    engine::Object* key = keyFor("G");
    ASSERT_NE(key, nullptr);
    // The rack list changes behind the keys' backs: a press still writes the key's letter.
    for (auto& letter : Globals.classic_letters) letter = "X";
    key->getComponent<ui::Button>()->click();
    EXPECT_EQ(row()->GetWord(), "G");
    EXPECT_FALSE(key->activeSelf());
    // A letter of two characters fills one slot; the labels show the letters placed.
    row()->Add("QU");
    // An empty letter takes no slot: the third label below is still "_".
    row()->Add("");
    EXPECT_EQ(row()->GetWord(), "GQU");
    // The word has three characters but fills two slots, so the labels go by letters placed and
    // not by characters.
    const std::vector<std::string> shown = {"G", "QU", "_", "_", "_", "_"};
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(row()->letters[i]->text(), shown[i]);
}

TEST_F(BoardWidgetsTest, ACellOpensOnceWithOneStarAndNeverClosesAgain) {
    play();
    // The grid has eight cells a row, so 17 = 2 x 8 + 1 is the O of GOAT in the third row.
    CLwordlistLetterScript* c = cell(17);
    EXPECT_EQ(eng().find("Cell17")->getComponent<ui::Image>()->sprite().name, "cell-hidden");
    c->reveal();
    EXPECT_EQ(eng().find("Cell17")->getComponent<ui::Image>()->sprite().name, "cell-revealed");
    // Kept to compare after the second reveal(): a new star would change the pointer or raise the
    // count to 2.
    engine::Object* first = c->star.get();
    ASSERT_NE(first, nullptr);
    c->reveal();
    EXPECT_EQ(c->star.get(), first);
    EXPECT_EQ(countNamed("ClassicStar"), 1);
    EXPECT_EQ(Globals.CLBoardletters[17].status, Status::REVEALED);
    c->unreveal();
    EXPECT_TRUE(c->isLetterRevealed());
    EXPECT_TRUE(c->tx->object().activeSelf());
    // Calls the completion handler by hand instead of waiting for the tween, then runs a frame
    // before the stars are counted.
    c->onTweenComplete();
    d().step();
    EXPECT_EQ(countNamed("ClassicStar"), 0);
}

TEST_F(BoardWidgetsTest, RevealFirstOpensTheNextCoveredCellAndKeepsTheFlags) {
    play();
    cell(16)->reveal();
    // Cell 16 is already open while its flag says false. revealFirst() therefore has to skip it by
    // the state of the cell itself, and it leaves the flags as they were.
    const std::vector<Globals::CLINDEXSATUS> cells{{16, false}, {17, false}, {18, false}};
    EXPECT_TRUE(gridScript()->revealFirst(cells));
    EXPECT_TRUE(cell(17)->isLetterRevealed());
    EXPECT_FALSE(cell(18)->isLetterRevealed());
    for (const auto& e : cells) EXPECT_FALSE(e.isRevealed);
    // This call opens cell 18. The next one finds no covered cell and returns false, which leaves
    // three open: 16 by hand, 17 and 18.
    EXPECT_TRUE(gridScript()->revealFirst(cells));
    EXPECT_FALSE(gridScript()->revealFirst(cells));
    EXPECT_EQ(revealedCells(), 3);
}

TEST_F(BoardWidgetsTest, LetterPoints) {
    // The last entries are the fallback: an empty string, a lower-case letter, two letters
    // together and an unknown sign are worth 1 point.
    const std::pair<const char*, int> table[] = {
        {"E", 1}, {"R", 1}, {"H", 1}, {"D", 2}, {"L", 2}, {"M", 3}, {"P", 3},  {"K", 4},
        {"B", 4}, {"V", 4}, {"Q", 5}, {"Z", 5}, {"", 1},  {"q", 1}, {"QU", 1}, {"?", 1}};
    for (const auto& [letter, points] : table) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(CLletterControllerScript::pointsOf(letter), points);
    }
}

// A ring of six cells on a board, with the rotate control.
struct Ring {
    engine::Object* board = nullptr;
    std::vector<CLletterControllerScript*> cells;
    ui::Button* twist = nullptr;
};

// Makes seven cells although the ring has six places, so that the last one shows what happens to
// an id without a place. The scene callback drops the returned struct, so the test finds the
// objects again by name.
Ring buildRing() {
    Ring r;
    engine::Object* canvas = ui::createCanvas();
    r.board = engine::createObject("Board", canvas);
    r.board->addComponent<CLbordController>();
    for (int id = 1; id <= 7; ++id) {
        engine::Object* o = engine::createObject("Ring" + std::to_string(id), r.board);
        o->setTag("tg_letter");
        // A position that is not on the ring: a cell still here after setPosition() was not
        // placed.
        o->setLocalPosition({11, 22, 0});
        o->addComponent<ui::Image>();
        engine::Object* label = engine::createObject("Text", o);
        auto* c = o->addComponent<CLletterControllerScript>();
        c->id = id;
        c->t = label->addComponent<ui::Text>()->refAs<ui::Text>();
        // The order matters, as the faces are picked by index: animate(0) shows entry 0,
        // animate(1) entry 2 and animate(2) entry 3.
        c->stateSprites = {ui::Sprite::circle(10).named("normal"), ui::Sprite::circle(11),
                           ui::Sprite::circle(12).named("correct"),
                           ui::Sprite::circle(13).named("wrong")};
        r.cells.push_back(c);
    }
    engine::Object* twist = engine::createObject("Twist", canvas);
    twist->setTag("tg_twist");
    r.twist = twist->addComponent<ui::Button>();
    r.twist->setInteractable(false);
    return r;
}

TEST_F(BoardWidgetsTest, TheRingPlacesTurnsAndFlashesItsCells) {
    // Five letters for seven cells, so ids 6 and 7 lie past the end. The list is filled before the
    // scene loads because the cells are expected to hold their letters after the first frame.
    Globals.classic_letters = {"R", "I", "N", "G", "S"};
    engine::Scenes::add("RingTest", [] { buildRing(); });
    ASSERT_TRUE(d().loadScene("RingTest"));
    d().step();
    auto* board = eng().find("Board")->getComponent<CLbordController>();
    std::vector<CLletterControllerScript*> cells;
    for (int id = 1; id <= 7; ++id)
        cells.push_back(
            eng().find("Ring" + std::to_string(id))->getComponent<CLletterControllerScript>());
    // Letters from the rack by place; a place past the rack stays empty.
    EXPECT_EQ(cells[0]->letterText, "R");
    EXPECT_EQ(cells[4]->t->text(), "S");
    EXPECT_EQ(cells[5]->letterText, "");
    // Places: a = 222 + 5, b = 261 - 28.
    const engine::Vec3 expected[] = {{-113.5f, 233, 0}, {113.5f, 233, 0},   {-227, 0, 0},
                                     {227, 0, 0},       {-113.5f, -233, 0}, {113.5f, -233, 0},
                                     {11, 22, 0}};
    // With a = 227 and b = 233 the places are (±a/2, ±b) and (±a, 0), where a/2 = 113.5. Cell 7
    // has no place and stays at its starting point.
    for (int i = 0; i < 7; ++i) {
        cells[static_cast<std::size_t>(i)]->setPosition();
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->object().localPosition(), expected[i])
            << i + 1;
    }
    // A flash of the right-word face, back to normal 0.2 s later.
    auto* image = cells[0]->object().getComponent<ui::Image>();
    cells[0]->animate(1);
    EXPECT_EQ(image->sprite().name, "correct");
    d().advance(0.25);
    EXPECT_EQ(image->sprite().name, "normal");
    cells[0]->animate(2);
    EXPECT_EQ(image->sprite().name, "wrong");
    // State 0 restores the normal face at once, with no time passing in between.
    cells[0]->animate(0);
    EXPECT_EQ(image->sprite().name, "normal");
    // A key cell is exempt from the fade: its alpha stays 1 while the plain cell drops to 0.5.
    cells[1]->isKey = true;
    cells[0]->alphadown();
    cells[1]->alphadown();
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(cells[1]->object().getComponent<ui::Image>()->color().a, 1.0f);

    // Two turns: the board goes to 60 then 120 degrees, the letters stay upright, and the
    // rotate control is given back when a turn ends.
    for (float angle : {60.0f, 120.0f}) {
        // Tilts a letter first so that the upright check means something: left alone, it would
        // stand at 60 + 30 = 90 degrees after the first turn.
        cells[2]->object().setEulerAngles({0, 0, 30});
        board->rotate();
        EXPECT_FALSE(eng().findWithTag("tg_twist")->getComponent<ui::Button>()->interactable());
        d().advance(0.55);
        EXPECT_FLOAT_EQ(board->object().localEulerAngles().z, angle);
        // The small shift keeps a rounding error just below zero, such as -0.0005, from wrapping
        // to almost 360 and missing the tolerance.
        EXPECT_NEAR(engine::wrapDegrees(cells[2]->object().eulerAngles().z + 0.001f), 0.0f, 0.01f);
        EXPECT_TRUE(eng().findWithTag("tg_twist")->getComponent<ui::Button>()->interactable());
        // Locked again, or the second pass would find the control still free from the first turn
        // and prove nothing.
        eng().findWithTag("tg_twist")->getComponent<ui::Button>()->setInteractable(false);
    }
}

TEST_F(BoardWidgetsTest, AWordRowLaysOutItsTilesAndOpensThem) {
    play();
    engine::Object* rowObject = engine::createObject("WordRow", eng().find("wordlist_bg"));
    ui::rectTransformOf(*rowObject).setSizeDelta({400, 60});
    rowObject->setLocalPosition({100, 50, 0});
    auto* w = rowObject->addComponent<CLwordScript>();
    w->letterTemplate = engine::Template("Tile", [] {
        engine::Object* tile = engine::createObject("Tile");
        ui::rectTransformOf(*tile).setSizeDelta({50, 50});
        tile->addComponent<ui::Image>();
        engine::Object* label = engine::createObject("Text", tile);
        auto* script = tile->addComponent<CLwordlistLetterScript>();
        script->tx = label->addComponent<ui::Text>()->refAs<ui::Text>();
        script->id = 40;  // a "-" cell of the fixture grid
        return tile;
    });
    w->setText("GOAT");
    ASSERT_EQ(w->letters.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(w->letters[k]->localPosition().x, 58.0f * static_cast<float>(k));
    EXPECT_EQ(w->letters[2]->getComponent<CLwordlistLetterScript>()->tx->text(), "A");
    // The row's x of 100, three steps of 58 to the last tile, and that tile's width of 50: 324.
    EXPECT_FLOAT_EQ(w->getTheRightX(), 100 + 3 * 58 + 50);
    EXPECT_TRUE(w->isEqual("GOAT"));
    EXPECT_FALSE(w->isEqual("goat"));
    w->setY(2);
    // Rows count downwards from where the row stood: 50 - 2 x 68 = -86.
    EXPECT_FLOAT_EQ(rowObject->localPosition().y, 50 - 2 * 68);

    w->revealHint();  // four letters: positions 1, 2 and 4
    // Writes one digit per tile, from the tile's own state. The four tiles share board cell 40, so
    // the board entry could not tell them apart.
    auto opened = [&] {
        std::string s;
        for (auto& l : w->letters)
            s += l->getComponent<CLwordlistLetterScript>()->isLetterRevealed() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(opened(), "1101");
    // True although the A is still covered: a row opened by a hint already counts as revealed.
    EXPECT_TRUE(w->isRevealed());
    w->reveal();
    EXPECT_EQ(opened(), "1111");
}

}  // namespace
}  // namespace game::testing

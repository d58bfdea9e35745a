// The letter cells of the hexagonal board: placement, looks, the trace rules (adjacency,
// one use per cell, ten cells at most, touch and touchless input, a new trace after the
// previous one ended), and a word traced by sliding a pointer through the event system.
#include <cmath>

#include "engine/ui/Button.h"
#include "game/board/BoardModel.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

// Traces the cells from code, as pointer events with the button held would.
class TraceTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        makeGuessRow();
        makeBoard();
    }
    void traceCells(const std::vector<int>& ids) {
        for (int id : ids) cell(id)->letterinput();
    }
    void resetTrace() {
        core()->clearTrace();
        guess_->clear();
        board_->clearArrows();
    }
};

TEST_F(TraceTest, CellsSitOnTheHexagonWithTheDefaultSpacings) {
    struct Case {
        int id;
        float x, y;
    };
    for (const Case c :
         {Case{1, -227, 392}, Case{2, 0, 392}, Case{4, -340.5f, 196}, Case{8, -454, 0},
          Case{10, 0, 0}, Case{12, 454, 0}, Case{16, 340.5f, -196}, Case{19, 227, -392}}) {
        SCOPED_TRACE(c.id);
        const engine::Vec3 p = cell(c.id)->object().localPosition();
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
    // An id outside the board leaves the cell where it is.
    letterControllerScript* c = cell(5);
    const engine::Vec3 before = c->object().localPosition();
    for (int bad : {0, 20, -3}) {
        c->setId(bad);
        c->setPosition();
        EXPECT_EQ(c->object().localPosition(), before);
    }
}

TEST_F(TraceTest, OnlyNeighboursOfTheLastCellFollowIt) {
    struct Case {
        int next;
        bool follows;
    };
    for (const Case c : {Case{2, true}, Case{4, true}, Case{5, true}, Case{3, false},
                         Case{6, false}, Case{10, false}, Case{19, false}}) {
        SCOPED_TRACE(c.next);
        resetTrace();
        traceCells({1});
        const int sounds = plays("letterTouch");
        traceCells({c.next});
        EXPECT_EQ(trace(), c.follows ? std::vector<int>({1, c.next}) : std::vector<int>({1}));
        EXPECT_EQ(plays("letterTouch"), sounds + (c.follows ? 1 : 0));
        EXPECT_EQ(guess_->getWord(), c.follows ? "Q" + Globals.boardletters[c.next - 1] : "Q");
    }
    // The first cell of a trace may be any cell.
    for (int first : {19, 10, 3}) {
        resetTrace();
        traceCells({first});
        EXPECT_EQ(trace(), std::vector<int>({first}));
    }
    // So may any cell after a traced cell that has gone; its arrow is never shown.
    resetTrace();
    traceCells({1});
    eng().destroy(&cell(1)->object());
    d().step();
    traceCells({19});
    EXPECT_EQ(trace(), std::vector<int>({19}));
    ASSERT_EQ(board_->arrows.size(), 1u);
    EXPECT_FALSE(board_->arrows[0]->activeSelf());
}

TEST_F(TraceTest, ACellIsUsedOncePerWordAndRetouchingOnlyPlaysTheSound) {
    traceCells({8, 9, 10});
    const int sounds = plays("letterTouch");
    traceCells({10});  // back onto the last cell
    traceCells({9});   // an already traced neighbour
    EXPECT_EQ(trace(), std::vector<int>({8, 9, 10}));
    EXPECT_EQ(plays("letterTouch"), sounds + 2);
    EXPECT_EQ(guess_->getWord(), "HOU");
    EXPECT_EQ(liveArrows(), 2u);
}

TEST_F(TraceTest, TheEleventhCellGivesNoSoundNoLetterAndNoArrow) {
    const std::vector<int> ten = {1, 2, 3, 7, 12, 16, 19, 18, 17, 13};
    traceCells(ten);
    ASSERT_EQ(trace(), ten);
    EXPECT_EQ(liveArrows(), 9u);
    const int sounds = plays("letterTouch");
    traceCells({8});  // a neighbour of 13
    EXPECT_EQ(trace(), ten);
    EXPECT_EQ(plays("letterTouch"), sounds);
    EXPECT_EQ(guess_->getWord(), "QZRVEANTSL");
    EXPECT_EQ(guess_->guessletters.size(), 10u);
    EXPECT_EQ(liveArrows(), 9u);
    EXPECT_EQ(glyph(cell(8)), "purple-H");
}

TEST_F(TraceTest, TracedCellsLookTracedAndFlashBackToIdle) {
    traceCells({8, 9});
    EXPECT_EQ(background(cell(8)), "cell-traced");
    EXPECT_EQ(glyph(cell(8)), "brown-H");
    EXPECT_EQ(background(cell(10)), "cell-idle");
    EXPECT_EQ(glyph(cell(10)), "purple-U");

    struct Case {
        int type;
        const char* background;
        const char* glyph;
        bool returns;
    };
    for (const Case c :
         {Case{1, "cell-right", "green-H", true}, Case{2, "cell-wrong", "purple-H", true},
          Case{0, "cell-traced", "brown-H", false}, Case{3, "cell-traced", "brown-H", false}}) {
        SCOPED_TRACE(c.type);
        letterControllerScript* h = cell(8);
        h->getComponent<engine::ui::Image>()->setSprite(h->stateSprites[1]);
        h->letterImage->setSprite(h->letterBrown[7]);
        h->animate(c.type);
        EXPECT_EQ(background(h), c.background);
        EXPECT_EQ(glyph(h), c.glyph);
        EXPECT_EQ(h->isInvoking("animateDefault"), c.returns);
        d().advance(0.3);
        EXPECT_EQ(background(h), c.background);
        d().advance(0.2);
        EXPECT_EQ(background(h), c.returns ? "cell-idle" : c.background);
        EXPECT_EQ(glyph(h), c.returns ? "purple-H" : c.glyph);
    }
}

TEST_F(TraceTest, PointsOfTheLetters) {
    struct Case {
        const char* letter;
        int points;
    };
    for (const Case c : {Case{"Q", 5}, Case{"Z", 5}, Case{"R", 1}, Case{"", 1}, Case{"D", 2},
                         Case{"P", 3}, Case{"K", 4}, Case{"q", 1}, Case{"QU", 1}}) {
        SCOPED_TRACE(c.letter);
        cell(1)->letterText = c.letter;
        EXPECT_EQ(cell(1)->getPoints(), c.points);
        EXPECT_EQ(board::letterPoints(c.letter), c.points);
    }
    EXPECT_EQ(cell(2)->getPoints(), 5);  // Z from the board
}

TEST_F(TraceTest, ANewTraceAfterTheDriverEndedTheLastOne) {
    traceCells({8, 9, 10});
    ASSERT_EQ(liveArrows(), 2u);
    // The driver ends the trace: it empties the trace and sets inputEnded.
    core()->clearTrace();
    Globals.inputEnded = true;
    d().pointerDown(screenOf(19).x, screenOf(19).y);
    d().step();
    EXPECT_FALSE(Globals.inputEnded);
    EXPECT_EQ(trace(), std::vector<int>({19}));
    EXPECT_EQ(guess_->getWord(), "N");
    EXPECT_EQ(liveArrows(), 0u);
    d().pointerUp(screenOf(19).x, screenOf(19).y);
    d().step();

    // A driver that forgot to empty the trace: the row and arrows are cleared, and the new
    // cell is judged against the old trace.
    Globals.inputEnded = true;
    d().pointerDown(screenOf(1).x, screenOf(1).y);
    d().step();
    EXPECT_FALSE(Globals.inputEnded);
    EXPECT_EQ(trace(), std::vector<int>({19}));
    EXPECT_EQ(guess_->getWord(), "");
}

TEST_F(TraceTest, DisabledCellsAndAnEndedGameTakeNoInput) {
    cell(8)->disable();
    cell(8)->ProcessTouchBegin();
    Globals.gameEnded = true;
    d().pointerDown(screenOf(9).x, screenOf(9).y);
    d().step();
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(plays("letterTouch"), 0);
}

TEST_F(TraceTest, APenHoveringCountsOnlyAfterMoreThan100FramesWithoutTouch) {
    struct Case {
        int framesSinceTouch;
        bool traces;
    };
    for (const Case c : {Case{100, false}, Case{101, true}, Case{0, false}}) {
        SCOPED_TRACE(c.framesSinceTouch);
        resetTrace();
        d().pointerMove(10, 10);  // off the board
        d().step();
        Globals.framesAfterLastTouchInput = c.framesSinceTouch;
        Globals.framesAfterSPenInput = 55;
        Globals.currentInput = Globals::INPUTTYPE::TOUCH;
        const engine::Vec2 p = screenOf(10);
        d().pointerMove(p.x, p.y);  // hovering: no button held
        d().step();
        EXPECT_EQ(trace(), c.traces ? std::vector<int>({10}) : std::vector<int>());
        EXPECT_EQ(Globals.currentInput,
                  c.traces ? Globals::INPUTTYPE::TOUCHLESS : Globals::INPUTTYPE::TOUCH);
        EXPECT_EQ(Globals.framesAfterSPenInput, c.traces ? 0 : 55);
        // Leaving the cell restarts the pen counter only for touchless input.
        Globals.framesAfterSPenInput = 7;
        d().pointerMove(10, 10);
        d().step();
        EXPECT_EQ(Globals.framesAfterSPenInput, c.traces ? 0 : 7);
    }
    // A touch-driven press resets the touch counter.
    Globals.framesAfterLastTouchInput = 500;
    resetTrace();
    d().pointerDown(screenOf(1).x, screenOf(1).y);
    d().step();
    EXPECT_EQ(Globals.framesAfterLastTouchInput, 0);
    EXPECT_EQ(Globals.currentInput, Globals::INPUTTYPE::TOUCH);
}

TEST_F(TraceTest, SlidingAPointerAcrossTheCellsTracesTheWord) {
    // Press on H (cell 8) and slide right through O, U, S, E in small steps, as a finger does.
    const engine::Vec2 start = screenOf(8), end = screenOf(12);
    d().pointerDown(start.x, start.y, 0);
    d().step();
    for (int i = 1; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        d().pointerMove(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t, 0);
        d().step();
    }
    EXPECT_EQ(trace(), std::vector<int>({8, 9, 10, 11, 12}));
    EXPECT_EQ(guess_->getWord(), "HOUSE");
    EXPECT_EQ(liveArrows(), 4u);
    // Sliding off the last cell and back onto it adds nothing; neither does the way back.
    const engine::Vec2 below = screenOf(16);
    d().pointerMove(end.x, below.y - 40, 0);
    d().step();
    d().pointerMove(end.x, end.y, 0);
    d().step();
    d().pointerMove(screenOf(11).x, screenOf(11).y, 0);
    d().step();
    EXPECT_EQ(guess_->getWord(), "HOUSE");
    d().pointerUp(end.x, end.y, 0);
    d().step();
    EXPECT_EQ(trace(), std::vector<int>({8, 9, 10, 11, 12}));
}

class ReadOnlyBoardTest : public BoardTest {};

TEST_F(ReadOnlyBoardTest, TheKeywordIsMarkedAndTheFirstLetterStandsOut) {
    Globals.keywordpath = {8, 9, 10, 11, 12};
    makeBoard(true);
    for (int id = 1; id <= 19; ++id) {
        SCOPED_TRACE(id);
        letterControllerScript* c = cell(id);
        EXPECT_TRUE(c->isDisabled);
        EXPECT_EQ(c->isKey, id >= 8 && id <= 12);
        const std::string letter = Globals.boardletters[id - 1];
        if (id == 8) {
            EXPECT_EQ(background(c), "cell-right");
            EXPECT_EQ(glyph(c), "green-" + letter);
        } else if (c->isKey) {
            EXPECT_EQ(background(c), "cell-traced");
            EXPECT_EQ(glyph(c), "brown-" + letter);
        } else {
            EXPECT_EQ(background(c), "cell-idle");
            EXPECT_EQ(glyph(c), "purple-" + letter);
        }
        EXPECT_FLOAT_EQ(c->letterImage->object().localScale().x, 0.7f);
    }
    // A read-only board takes no input.
    d().pointerDown(screenOf(10).x, screenOf(10).y);
    d().step();
    EXPECT_TRUE(trace().empty());
}

TEST_F(ReadOnlyBoardTest, KeywordPathEntriesOutsideTheBoardAreIgnoredWithOneErrorLine) {
    Globals.keywordpath = {0, 8, 20, 9, -4};
    makeBoard(true);
    EXPECT_EQ(log().errorCount(), 1);
    EXPECT_TRUE(log().contains("0, 20, -4"));
    int keys = 0;
    for (int id = 1; id <= 19; ++id) keys += cell(id)->isKey ? 1 : 0;
    EXPECT_EQ(keys, 2);
    EXPECT_EQ(glyph(cell(8)), "brown-H");  // the bad 0 came first, so 8 is not the first key
    EXPECT_EQ(background(cell(8)), "cell-traced");
    // The next board with the same path reports it again, once.
    makeBoard(true, {0, 400, 0});
    EXPECT_EQ(log().errorCount(), 2);
}

TEST_F(ReadOnlyBoardTest, LettersOutsideAToZNeverIndexPastTheGlyphs) {
    struct Case {
        const char* letter;
        const char* glyph;  // the sprite shown, "" for a neutral tile
    };
    const Case cases[] = {{"\xC3\x89", "glyph-\xC3\x89"},  // É: the font has it
                          {"7", "glyph-7"},
                          {"q", "glyph-q"},
                          {"", ""},
                          {"AB", ""},
                          {"\xE2\x98\x83", ""},  // a snowman
                          {"\xFF", ""}};
    std::vector<std::string> letters = kFixtureLetters;
    for (std::size_t i = 0; i < std::size(cases); ++i) letters[i] = cases[i].letter;
    Globals.boardletters = letters;
    Globals.keywordpath = {1, 2, 3};
    makeGuessRow();
    makeBoard(false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        letterControllerScript* c = cell(static_cast<int>(i) + 1);
        EXPECT_EQ(glyph(c), cases[i].glyph);
        EXPECT_EQ(c->getPoints(), 1);
        c->animate(1);
        c->checkKeyLetter();
        c->letterinput();
        c->setText(cases[i].letter);
        EXPECT_EQ(glyph(c), cases[i].glyph);
    }
    // A board shorter than the cell ids: the cell's letter is "A".
    Globals.boardletters = {"H"};
    engine::Object* extra =
        engine::Template::named(scenes::kBoardCellTemplate).instantiate(canvas());
    auto* late = extra->getComponent<letterControllerScript>();
    late->setId(5);
    d().step();
    EXPECT_EQ(late->letterText, "A");
    EXPECT_EQ(glyph(late), "");  // the look the template placed
}

}  // namespace
}  // namespace game::testing

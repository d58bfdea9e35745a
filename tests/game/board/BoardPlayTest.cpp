// The board-play core on the headless driver: traces slid across the cells through the event
// system end on release (or after a quiet pen), are judged against the shown and the extra
// words, scored, shown and handed to the hooks; frame counters count once per frame.
#include "game/board/BoardPlay.h"

#include "game/board/hintwordcontroller.h"
#include "game/board/wordScript.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

class BoardPlayTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        makePoints();
        makeGuessRow();
        makeBoard();
        for (std::size_t i = 0; i < kFixtureWords.size(); ++i)
            rows_.push_back(scenes::createWordRow(
                canvas(), {-400, 1100 - 90 * static_cast<float>(i), 0}, kFixtureWords[i]));
        hints_ = scenes::createHintRow(canvas(), {0, 600, 0});
        play_ = core();
        play_->onWordAccepted = [this](const board::BoardPlay::Accepted& a) {
            accepted_.push_back(a);
        };
        play_->onWordRefused = [this](const std::string& w, board::Verdict v) {
            refused_.push_back({w, v});
        };
        play_->onAllFound = [this] { ++allFound_; };
        play_->begin(kFixtureWords, {"sea", "HOUSE"});
        d().step();
    }

    // Presses the first cell and slides through the others in small steps with touch
    // `pointer`; releases at the end unless `release` is false.
    void slide(const std::vector<int>& ids, bool release = true, int pointer = 0) {
        engine::Vec2 at = screenOf(ids.front());
        d().pointerDown(at.x, at.y, pointer);
        d().step();
        for (std::size_t k = 1; k < ids.size(); ++k) {
            const engine::Vec2 to = screenOf(ids[k]);
            for (int i = 1; i <= 8; ++i) {
                const float t = static_cast<float>(i) / 8.0f;
                d().pointerMove(at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t, pointer);
                d().step();
            }
            at = to;
        }
        if (!release) return;
        // Released off the board: a release anywhere ends the trace.
        d().pointerMove(20, 20, pointer);
        d().step();
        d().pointerUp(20, 20, pointer);
        d().step();
    }
    wordScript* row(const std::string& w) {
        for (auto* r : rows_)
            if (r->text == w) return r;
        return nullptr;
    }

    std::vector<wordScript*> rows_;
    hintwordcontroller* hints_ = nullptr;
    board::BoardPlay* play_ = nullptr;
    std::vector<board::BoardPlay::Accepted> accepted_;
    std::vector<std::pair<std::string, board::Verdict>> refused_;
    int allFound_ = 0;
};

TEST_F(BoardPlayTest, ASlidWordIsJudgedScoredAndShownWhenTheTouchIsReleased) {
    slide({8, 9, 10, 11, 12}, false);
    EXPECT_EQ(trace(), std::vector<int>({8, 9, 10, 11, 12}));
    EXPECT_TRUE(accepted_.empty());  // still held: not judged yet
    d().pointerUp(20, 20, 0);
    d().step();

    ASSERT_EQ(accepted_.size(), 1u);
    EXPECT_EQ(accepted_[0].word, "HOUSE");
    EXPECT_EQ(accepted_[0].points, 7);  // H O U S E: 1 + 1 + 3 + 1 + 1
    EXPECT_TRUE(accepted_[0].keyword);
    EXPECT_FALSE(accepted_[0].extra);
    EXPECT_EQ(Globals.score, 7);
    EXPECT_EQ(Globals.foundWords, std::vector<std::string>({"HOUSE"}));
    EXPECT_EQ(plays("correct"), 1);
    EXPECT_TRUE(row("HOUSE")->isRevealed());
    EXPECT_FALSE(row("USE")->isRevealed());
    EXPECT_EQ(background(cell(8)), "cell-right");
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(Globals.inputEnded);
    // The flash ends by itself; the guess row keeps the word until the next trace starts.
    d().advance(0.5);
    EXPECT_EQ(background(cell(8)), "cell-idle");
    EXPECT_EQ(guess_->getWord(), "HOUSE");
    slide({10, 11, 12}, false);
    EXPECT_EQ(guess_->getWord(), "USE");
}

TEST_F(BoardPlayTest, RepeatsNonWordsShortTracesAndExtraWords) {
    slide({8, 9, 10, 11, 12});
    struct Case {
        std::vector<int> cells;
        bool accepted;
        int sounds;  // "wrong" plays
        int score;
        std::string background;  // of the first cell right after the trace
    };
    const Case cases[] = {
        {{8, 9, 10, 11, 12}, false, 1, 7, "cell-wrong"},  // HOUSE again
        {{8, 9, 10}, false, 2, 7, "cell-wrong"},          // HOU: not a word
        {{8, 9}, false, 2, 7, "cell-idle"},               // HO: too short, silent
        {{11, 12, 16}, true, 2, 10, "cell-right"},        // SEA: an extra word, 1 + 1 + 1
        {{11, 12, 16}, false, 3, 10, "cell-wrong"},       // SEA again
        {{10, 11, 12}, true, 3, 15, "cell-right"},        // USE: 3 + 1 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.size() * 100 + c.cells.front());
        d().advance(0.5);
        const std::size_t before = accepted_.size();
        slide(c.cells);
        EXPECT_EQ(accepted_.size(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(plays("wrong"), c.sounds);
        EXPECT_EQ(Globals.score, c.score);
        EXPECT_EQ(play_->score(), c.score);
        EXPECT_EQ(background(cell(c.cells.front())), c.background);
        EXPECT_TRUE(trace().empty());
        EXPECT_TRUE(Globals.inputEnded);
    }
    EXPECT_TRUE(accepted_[1].extra);
    EXPECT_EQ(Globals.foundWords, std::vector<std::string>({"HOUSE", "SEA", "USE"}));
    // The repeat and the non-word reached the hook with their verdicts; the short trace did not.
    ASSERT_EQ(refused_.size(), 3u);
    EXPECT_EQ(refused_[0].second, board::Verdict::AlreadyFound);
    EXPECT_EQ(refused_[1].second, board::Verdict::NotAWord);
    EXPECT_EQ(refused_[2].second, board::Verdict::AlreadyFound);
    // The extra word has no row; a shown word that the extra list repeats is not extra.
    EXPECT_EQ(play_->extraWords(), std::vector<std::string>({"SEA"}));
}

TEST_F(BoardPlayTest, EveryShownWordFoundRunsTheHookOnceWithoutTheExtraWords) {
    // A hinted word leaves the hint row when it is found.
    Globals.coins = 100;
    hints_->onHintButtonClick();
    const std::size_t hinted = hints_->activeHintWords.size();
    ASSERT_EQ(hinted, 1u);
    const std::string hintedWord = hints_->activeHintWords[0];
    EXPECT_EQ(play_->play(hintedWord), board::Verdict::New);
    EXPECT_TRUE(hints_->activeHintWords.empty());
    EXPECT_EQ(hints_->getWord(), "");

    for (const auto& w : kFixtureWords) {
        if (w == hintedWord) continue;
        EXPECT_EQ(allFound_, 0);
        EXPECT_EQ(play_->play(w), board::Verdict::New);
    }
    EXPECT_EQ(allFound_, 1);
    EXPECT_TRUE(play_->allFound());
    for (auto* r : rows_) EXPECT_TRUE(r->isRevealed()) << r->text;
    EXPECT_EQ(play_->play("SEA"), board::Verdict::New);
    EXPECT_EQ(play_->play("HO"), board::Verdict::TooShort);
    EXPECT_EQ(allFound_, 1);
}

TEST_F(BoardPlayTest, AHoveringPenEndsItsTraceAfterFifteenQuietFrames) {
    Globals.framesAfterLastTouchInput = 500;
    const engine::Vec2 a = screenOf(10), b = screenOf(12);
    for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        d().pointerMove(a.x + (b.x - a.x) * t, a.y, -1);  // the mouse, no button: a pen
        d().step();
    }
    EXPECT_EQ(trace(), std::vector<int>({10, 11, 12}));
    EXPECT_EQ(Globals.currentInput, Globals::INPUTTYPE::TOUCHLESS);
    // The pen rests on the last cell. Counted from its last event, the trace ends once 15
    // whole quiet frames have passed.
    Globals.framesAfterSPenInput = 0;
    d().step(15);
    EXPECT_TRUE(accepted_.empty());
    d().step();
    ASSERT_EQ(accepted_.size(), 1u);
    EXPECT_EQ(accepted_[0].word, "USE");
}

TEST_F(BoardPlayTest, FrameCountersCountOncePerFrameAndAnEndedGameDropsTheTrace) {
    Globals.framesAfterLastTouchInput = 3;
    Globals.framesAfterSPenInput = 40;
    d().step(10);
    EXPECT_EQ(Globals.framesAfterLastTouchInput, 13);
    EXPECT_EQ(Globals.framesAfterSPenInput, 50);
    Globals.framesAfterSPenInput = INT_MAX;
    d().step();
    EXPECT_EQ(Globals.framesAfterSPenInput, INT_MAX);

    slide({8, 9, 10, 11, 12}, false);
    Globals.gameEnded = true;
    d().step();
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(accepted_.empty());
    EXPECT_EQ(plays("wrong") + plays("correct"), 0);
    EXPECT_EQ(background(cell(8)), "cell-idle");
}

TEST_F(BoardPlayTest, AWordTheSceneDoesNotAllowIsRefused) {
    play_->allowWord = [](const std::string& w) { return w == "USE"; };
    slide({8, 9, 10, 11, 12});
    EXPECT_TRUE(accepted_.empty());
    ASSERT_EQ(refused_.size(), 1u);
    EXPECT_EQ(refused_[0].second, board::Verdict::NotAWord);
    d().advance(0.5);
    slide({10, 11, 12});
    ASSERT_EQ(accepted_.size(), 1u);
    EXPECT_EQ(Globals.foundWords, std::vector<std::string>({"USE"}));
}

// A core given a board area of its own plays on it and leaves the shared state's board alone.
TEST_F(BoardPlayTest, ACoreOnABoardAreaOfItsOwnMirrorsIntoThatArea) {
    BoardState own;
    own.boardletters = Globals.boardletters;
    own.framesAfterLastTouchInput = 7;
    Tables tables;
    tables.possiblePaths = Globals.possiblePaths;
    auto* other = engine::ui::createCanvas("Second")->addComponent<board::BoardPlay>(own, tables);
    other->begin({"USE"}, {});
    EXPECT_EQ(own.framesAfterLastTouchInput, 0);
    EXPECT_EQ(other->play("USE"), board::Verdict::New);
    EXPECT_EQ(own.foundWords, std::vector<std::string>({"USE"}));
    EXPECT_EQ(own.score, other->score());
    EXPECT_GT(own.score, 0);
    EXPECT_TRUE(Globals.foundWords.empty());
    EXPECT_EQ(Globals.score, 0);
}

}  // namespace
}  // namespace game::testing

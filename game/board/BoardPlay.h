#pragma once
// The board-play core shared by the contest, practice and tutorial scene drivers: it owns the
// trace (board::Trace, which the letter cells extend and release), the board's model (found
// words and score), counts the input frames, decides when a trace on the board has ended,
// judges the traced word and turns the verdict into the board's own effects. Scene-specific
// effects (score posts, banners, success rules, the tutorial's steps) hang on its hooks.
//
// The board area it plays on (the shared state's, Globals, in a scene) is its mirror:
// foundWords, score and inputEnded are written from it in one place after every change, for
// the scene scripts and widgets that read them; the drivers read score() and foundWords().
//
//   auto* play = object().addComponent<board::BoardPlay>();
//   play->onWordAccepted = [this](const board::BoardPlay::Accepted& a) { submit(a.word); };
//   play->onAllFound = [this] { endPlayEarly(); };
//   play->begin(Globals.words, Globals.extrawords);
//
// A trace ends when the touch is released anywhere on the screen, or, for touchless input
// (a hovering pen), after kTouchlessEndFrames frames without a pen event. Then:
//   - fewer than 3 letters: nothing is judged and nothing is played;
//   - a shown word or an extra word of the board not found yet: the traced cells flash
//     right (animate(1)), "correct" plays, the found words grow, the score rises by the
//     word's letter points, the widgets that subscribed hear of it (its word row, when it
//     has one, opens with stars; both kinds of hint row check the word), and onWordAccepted
//     runs; onAllFound runs once when the
//     last shown word is found (extra words are never needed for it);
//   - a word already found, not of the board, or refused by `allowWord`: the cells flash
//     wrong (animate(2)), "wrong" plays, and onWordRefused runs;
// and in every case the trace is emptied and Globals.inputEnded set, so the next touch on
// a cell clears the guess row and the arrows. While Globals.gameEnded is set a trace in
// progress is dropped unjudged.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/board/BoardModel.h"
#include "game/board/Trace.h"
#include "game/state/BoardState.h"
#include "game/state/Tables.h"

namespace game::board {

class BoardPlay : public engine::Component {
  public:
    // Frames of the pen counter without a pen event that end a touchless trace.
    static constexpr int kTouchlessEndFrames = 15;

    struct Accepted {
        std::string word;
        int points = 0;
        bool extra = false;    // one of the board's extra words (no word row)
        bool keyword = false;  // the board's keyword (Globals.keyword)
    };

    // On the shared state's board (Globals), as a scene adds it.
    BoardPlay();
    // On a board area and tables of the caller's own (a test, a second board).
    BoardPlay(BoardState& board, const Tables& tables);

    // While set (a trace typed on the keyboard), a trace is not ended because no finger is
    // down; endTrace() ends it. A press of the mouse or a finger clears it.
    bool holdTrace = false;

    using WordListener = std::function<void(const Accepted&)>;

    // Runs after a new word has been scored and shown.
    WordListener onWordAccepted;
    // Runs once, after onWordAccepted, when every shown word has been found.
    std::function<void()> onAllFound;
    // Runs after a word of 3 or more letters was refused, with its verdict.
    std::function<void(const std::string& word, Verdict verdict)> onWordRefused;
    // When set, a word it answers false for is refused as NotAWord before it is judged (the
    // tutorial takes only the word it asks for).
    std::function<bool(const std::string& word)> allowWord;

    // Starts a board: the shown words and the extra words, from the board letters and
    // keyword in Globals. Empties the found words, the trace and the frame counters, sets the
    // score to 0 and clears Globals.inputEnded and Globals.gameEnded. Until a board has begun
    // the core counts no frames and ends no trace.
    void begin(std::vector<std::string> words, std::vector<std::string> extraWords);

    // The board's model: shown and extra words, found words, score.
    const BoardModel& model() const { return model_; }
    const std::vector<std::string>& extraWords() const { return model_.extraWords(); }
    // Score of this board: shown and extra words.
    int score() const { return model_.score(); }
    // Every word found, shown or extra, in the order found.
    const std::vector<std::string>& foundWords() const { return model_.foundWords(); }
    bool allFound() const { return model_.allFound(); }
    // Takes the game server's score for the words found (it is shown from now on, and later
    // words add to it).
    void adoptScore(int score);

    // The trace the letter cells extend and release, bound to the shared state's counters
    // and input kind.
    Trace& trace() { return trace_; }
    const Trace& trace() const { return trace_; }
    // Empties the trace and the cells' list of traced objects together.
    void clearTrace();
    // A cell takes the first press after an ended trace: the trace is no longer ended.
    void resumeInput();

    // Ends the trace now, as a release would (the driver's update does it by itself).
    void endTrace();
    // Judges `word` as a traced word without cells (no flash): the verdict, with the effects
    // and hooks of an accepted or refused word. Words under 3 letters give TooShort, silently.
    Verdict play(const std::string& word);

    // A widget that shows found words (a word row, a hint row) hears of every new word
    // through `onFound`, from the scene's core, until the widget's component has gone. No
    // core in the scene (a display-only board): nothing to hear.
    static void subscribe(engine::Component& widget, WordListener onFound);

    // Counts the two input frame counters and ends a finished trace.
    void update() override;

  private:
    bool traceReleased();
    void flashTrace(int type);
    void resetTrace();
    void showAccepted(const Accepted& a);
    // Writes the found words, the score and the end of the trace into the shared state.
    void mirror();

    BoardState& board_;
    BoardModel model_;
    Trace trace_;
    std::vector<std::pair<engine::Ref<engine::Component>, WordListener>> listeners_;
    bool begun_ = false;
    bool traceEnded_ = false;
    bool allFoundSent_ = false;
};

}  // namespace game::board

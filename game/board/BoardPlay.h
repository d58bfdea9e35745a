#pragma once
// The board-play core shared by the contest, practice and tutorial scene drivers: it counts
// the input frames, decides when a trace on the board has ended, judges the traced word and
// turns the verdict into the board's own effects. Scene-specific effects (score posts,
// banners, success rules, the tutorial's steps) hang on its hooks.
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
//     right (animate(1)), "correct" plays, Globals.foundWords grows, Globals.score rises by
//     the word's letter points, its word row (when it has one) opens with stars, both kinds
//     of hint row check the word, and onWordAccepted runs; onAllFound runs once when the
//     last shown word is found (extra words are never needed for it);
//   - a word already found, not of the board, or refused by `allowWord`: the cells flash
//     wrong (animate(2)), "wrong" plays, and onWordRefused runs;
// and in every case the trace is emptied and Globals.inputEnded set, so the next touch on
// a cell clears the guess row and the arrows. While Globals.gameEnded is set a trace in
// progress is dropped unjudged.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/board/BoardModel.h"

namespace game::board {

class BoardPlay : public engine::Component {
  public:
    // Frames of Globals.framesAfterSPenInput without a pen event that end a touchless trace.
    static constexpr int kTouchlessEndFrames = 15;

    struct Accepted {
        std::string word;
        int points = 0;
        bool extra = false;    // one of the board's extra words (no word row)
        bool keyword = false;  // the board's keyword (Globals.keyword)
    };

    // While set (a trace typed on the keyboard), a trace is not ended because no finger is
    // down; endTrace() ends it. A press of the mouse or a finger clears it.
    bool holdTrace = false;

    // Runs after a new word has been scored and shown.
    std::function<void(const Accepted&)> onWordAccepted;
    // Runs once, after onWordAccepted, when every shown word has been found.
    std::function<void()> onAllFound;
    // Runs after a word of 3 or more letters was refused, with its verdict.
    std::function<void(const std::string& word, Verdict verdict)> onWordRefused;
    // When set, a word it answers false for is refused as NotAWord before it is judged (the
    // tutorial takes only the word it asks for).
    std::function<bool(const std::string& word)> allowWord;

    // Starts a board: the shown words and the extra words (upper-cased), from the board
    // letters and keyword in Globals. Empties Globals.foundWords, the trace and the frame
    // counters, sets Globals.score to 0 and clears Globals.inputEnded and Globals.gameEnded.
    void begin(std::vector<std::string> words, std::vector<std::string> extraWords);

    // The shown words' model (found words, remaining words, all found).
    const BoardModel& model() const { return model_; }
    const std::vector<std::string>& extraWords() const { return extra_; }
    // Score of this board: shown and extra words.
    int score() const { return model_.score() + extraScore_; }
    // Every word found, shown or extra, in the order found.
    const std::vector<std::string>& foundWords() const { return found_; }
    bool allFound() const { return model_.allFound(); }

    // Ends the trace now, as a release would (the driver's update does it by itself).
    void endTrace();
    // Judges `word` as a traced word without cells (no flash): the verdict, with the effects
    // and hooks of an accepted or refused word. Words under 3 letters give TooShort, silently.
    Verdict play(const std::string& word);

    // Counts the two input frame counters and ends a finished trace.
    void update() override;

  private:
    bool traceReleased();
    void flashTrace(int type);
    void resetTrace();
    void showAccepted(const Accepted& a);

    BoardModel model_;
    std::vector<std::string> extra_, found_;
    int extraScore_ = 0;
    bool allFoundSent_ = false;
};

}  // namespace game::board

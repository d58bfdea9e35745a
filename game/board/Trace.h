#pragma once
// The rules of one trace on the hexagonal board, as a plain model: the cell ids traced so far
// (1..19, in order), which cell may follow the last one, the 10-cell limit, and the input
// kind and the two frame counters that decide whether a press counts.
//
// A press on a cell counts when a finger or the held primary button drives it (the kind
// becomes touch and the touch counter restarts after the cell was tried), or, for a hovering
// pen, only after more than kTouchlessFrames frames without touch-driven input (the kind
// becomes touchless and the pen counter restarts before the cell is tried). A release or a
// leave of touchless input restarts the pen counter too.
//
// The counters and the kind live where the trace is bound to: the game binds them to the
// shared state's fields, which the scene scripts read and write; a default-made trace keeps
// its own.
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "game/state/GlobalsTypes.h"

namespace game::board {

class Trace {
  public:
    using InputKind = GlobalsTypes::INPUTTYPE;
    using Neighbours = std::map<int, std::vector<int>>;

    // A word has at most this many letters.
    static constexpr std::size_t kMaxCells = 10;
    // Frames without touch-driven input after which a hovering pen may trace.
    static constexpr int kTouchlessFrames = 100;

    // What trying a cell did.
    enum class Step {
        Ignored,  // the press did not count (a pen too soon after touch input)
        Refused,  // the cell does not follow the last traced cell
        Full,     // the trace already holds kMaxCells cells
        Again,    // the cell is traced already: only its touch sound plays
        Added,    // the cell joined the trace
    };

    // `neighbours`: 0-based cell index -> the cell and its neighbours (the shared state's
    // possiblePaths); it must outlive the trace.
    explicit Trace(const Neighbours& neighbours);
    Trace(const Neighbours& neighbours, int& framesAfterTouch, int& framesAfterPen,
          InputKind& input);
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    const std::vector<int>& cells() const { return cells_; }
    bool empty() const { return cells_.empty(); }
    bool holds(int id) const;
    // Whether cell `id` may follow the trace: it is empty, its last cell has gone from the
    // board (`lastGone`), or the last cell's neighbours hold `id`.
    bool follows(int id, bool lastGone = false) const;

    // A press or an enter on cell `id`; `touching` when a finger or the held primary button
    // drives it. `tried` runs with the step of trying the cell, between the kind's change and
    // the touch counter's restart, as the cell's effects (sound, glyph, rows) come there.
    Step press(int id, bool touching, bool lastGone = false,
               const std::function<void(Step)>& tried = {});
    // A release or a leave.
    void release();
    // Tries cell `id` without the input rules (a cell chosen from the keyboard, as touch).
    Step extend(int id, bool lastGone = false);
    // Empties the trace; the counters and the kind stay.
    void clear() { cells_.clear(); }

    // One frame has passed: both counters count, stopping at the largest int.
    void countFrame();
    int framesAfterTouch() const { return framesAfterTouch_; }
    int framesAfterPen() const { return framesAfterPen_; }
    InputKind input() const { return input_; }
    void setInput(InputKind kind) { input_ = kind; }

  private:
    const Neighbours& neighbours_;
    int ownTouch_ = 0, ownPen_ = 0;
    InputKind ownInput_ = InputKind::TOUCH;
    int& framesAfterTouch_;
    int& framesAfterPen_;
    InputKind& input_;
    std::vector<int> cells_;
};

}  // namespace game::board

/*
 * Decides whether an input counts, tries the cell and keeps the traced ids in order. Presses that
 * count go through extend, where the first failing check names the step and only Added changes the
 * list. The pen is let in only as countFrame raises the touch counter.
 */
#include "game/board/Trace.h"

#include <algorithm>
#include <climits>

namespace game::board {

Trace::Trace(const Neighbours& neighbours)
    : neighbours_(neighbours),
      framesAfterTouch_(ownTouch_),
      framesAfterPen_(ownPen_),
      input_(ownInput_) {}

Trace::Trace(const Neighbours& neighbours, int& framesAfterTouch, int& framesAfterPen,
             InputKind& input)
    : neighbours_(neighbours),
      framesAfterTouch_(framesAfterTouch),
      framesAfterPen_(framesAfterPen),
      input_(input) {}

bool Trace::holds(int id) const {
    return std::find(cells_.begin(), cells_.end(), id) != cells_.end();
}

bool Trace::follows(int id, bool lastGone) const {
    if (cells_.empty() || lastGone) return true;
    // Ids start at 1 but the map at 0: cell 5 is looked up under key 4, and cell 6 is sought there
    // as 5.
    const auto it = neighbours_.find(cells_.back() - 1);
    // A cell with no neighbour list (an id outside the board) is followed by none.
    if (it == neighbours_.end()) return false;
    return std::find(it->second.begin(), it->second.end(), id - 1) != it->second.end();
}

Trace::Step Trace::extend(int id, bool lastGone) {
    // The order decides the answer: a traced cell that does not follow the last one gives Refused,
    // not Again.
    if (!follows(id, lastGone)) return Step::Refused;
    if (cells_.size() >= kMaxCells) return Step::Full;
    if (holds(id)) return Step::Again;
    cells_.push_back(id);
    return Step::Added;
}

Trace::Step Trace::press(int id, bool touching, bool lastGone,
                         const std::function<void(Step)>& tried) {
    if (touching) {
        input_ = InputKind::TOUCH;
        const Step s = extend(id, lastGone);
        if (tried) tried(s);
        framesAfterTouch_ = 0;
        return s;
    }
    // At 100 frames the pen is still ignored, at 101 it counts; an ignored press changes nothing
    // and skips tried.
    if (framesAfterTouch_ <= kTouchlessFrames) return Step::Ignored;
    input_ = InputKind::TOUCHLESS;
    framesAfterPen_ = 0;
    const Step s = extend(id, lastGone);
    if (tried) tried(s);
    return s;
}

void Trace::release() {
    if (framesAfterTouch_ > kTouchlessFrames && input_ == InputKind::TOUCHLESS) framesAfterPen_ = 0;
}

void Trace::countFrame() {
    // Signed overflow is undefined, hence the stop.
    if (framesAfterTouch_ < INT_MAX) ++framesAfterTouch_;
    if (framesAfterPen_ < INT_MAX) ++framesAfterPen_;
}

}  // namespace game::board

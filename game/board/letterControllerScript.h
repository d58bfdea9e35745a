#pragma once
// One letter cell of the hexagonal board. It places itself on the 3-4-5-4-3 grid by its id,
// shows its letter as a glyph over a background, and adds itself to the shared trace when a
// finger (or the mouse with its button held) presses it or slides onto it from a
// neighbouring cell of the trace. A hovering pen counts only after more than 100 frames
// without touch input. On a read-only board it is disabled and marks the keyword's cells.
//
// The trace's rules (which cell follows, the 10-cell limit, touch and pen input) are those
// of the board-play core's board::Trace; the cell extends and releases it, keeps guessIdx
// (the traced cells' objects) in step with it and shows the effects. Without a board-play
// core in the scene a cell traces nothing.
//
// The cell does not judge or score words: the scene driver ends a trace, flashes the cells
// with animate(1) or animate(2), empties guessIdx and sets Globals.inputEnded.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/board/Trace.h"

namespace game {
namespace board {
class BoardPlay;
}

class letterControllerScript : public engine::Component {
  public:
    enum class states : int { NORMAL = 0, CORRECT = 1, WRONG = 2, EXIST = 3 };

    // The trace: the cells traced for the current word, in order, shared by every cell.
    inline static std::vector<engine::Ref<engine::Object>> guessIdx;
    // "A".."Z" -> 0..25, the index into the glyph sets.
    static const std::map<std::string, int>& letterMap();

    // The most cells a trace holds: a word has at most 10 letters.
    static constexpr std::size_t kMaxTrace = board::Trace::kMaxCells;
    // Frames without touch input after which a hovering pen may trace.
    static constexpr int kTouchlessFrames = board::Trace::kTouchlessFrames;

    int id = 0;  // 1..19, set by the scene before start
    std::string letterText;
    engine::Ref<engine::ui::Image> letterImage;
    std::vector<engine::ui::Sprite> stateSprites;                              // indexed by states
    std::vector<engine::ui::Sprite> lettersPurple, lettersGreen, letterBrown;  // A..Z each
    bool isDisabled = false;
    bool isReadOnly = false;
    bool isKey = false;

    // Set-up: reads the cell's letter from Globals.boardletters and shows its idle glyph;
    // a read-only cell is disabled and marks key letters.
    void start() override;

    void setId(int i) { id = i; }
    int getId() const { return id; }
    // Places the cell in its parent by its id; other ids leave it where it is.
    void setPosition();
    // The cell's world position.
    engine::Vec3 getPosition() const;
    // Where cell `cellId` sits with the current spacings (false for an id outside 1..19).
    static bool gridPosition(int cellId, engine::Vec3& out);

    void onPointerDown(const engine::PointerEvent&) override { ProcessTouchBegin(); }
    void onPointerEnter(const engine::PointerEvent&) override { ProcessTouchBegin(); }
    void onPointerUp(const engine::PointerEvent&) override { ProcessTouchEnd(); }
    void onPointerExit(const engine::PointerEvent&) override { ProcessTouchEnd(); }
    void ProcessTouchBegin();
    void ProcessTouchEnd();
    // Adds the cell to the trace when it may follow the last traced cell.
    void letterinput();
    // The cell chosen from the keyboard: like a touch on it (a finished trace is cleared
    // first), without the touch and pen rules.
    void typedInput();
    // Whether the cell may follow the trace as it is now.
    bool isEligible();

    // Shows the idle glyph of `tx`; letterText is not changed.
    void setText(const std::string& tx);
    // 1: right word (green), 2: wrong word; back to idle 0.4 s later. Other types do nothing.
    void animate(int type);
    void animateDefault();
    void disable() { isDisabled = true; }
    // Marks the cell when it lies on Globals.keywordpath (the first letter in green).
    void checkKeyLetter();
    int getPoints() const;
    // Turns the cell to the world angles `rot` in 0.5 s.
    void rotate(engine::Vec3 rot);

  private:
    // The scene's board-play core, found once.
    board::BoardPlay* play();
    // Whether the last traced cell has gone from the scene (any cell may follow it then).
    static bool lastTracedGone();
    // The effects of trying this cell on the trace: sound, glyph, guessIdx, guess row, arrow.
    void show(board::Trace::Step step);
    // The next touch after a judged trace starts afresh: empty guess row, no arrows.
    void clearEndedTrace();
    void showBackground(states s);
    // Shows the glyph of `letter` from `set`; a letter outside A to Z gets a glyph of its
    // own in the set's colour when it is one printable character, else a neutral tile.
    void showGlyph(const std::vector<engine::ui::Sprite>& set, const std::string& letter);

    engine::Ref<board::BoardPlay> play_;
};

}  // namespace game

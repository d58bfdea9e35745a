#pragma once
// The hint row of the practice scene (solo and learner): it shows one of the words not
// found yet, masked, with its position among them ("3/23"); the player pages through them,
// and a hint (Globals.hintCoinsSolo coins) shows the word shown in full. A found word is
// shown in full with a tick for 2 s.
//
// When the word at the end of the list was found the row wraps to the first remaining word;
// when no word remains it shows nothing and its hint button is disabled.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/LetterRow.h"

namespace game {

class hintwordcontrollerSolo : public HintRow {
  public:
    engine::Ref<engine::ui::Text> stats;
    engine::Ref<engine::Object> Tick;
    // The hint button of the row, disabled when no word remains.
    engine::Ref<engine::ui::Button> hintButton;
    std::vector<std::string> remainingWords;
    int currentIdx = 0;

    void start() override;

    void onHintButtonClick();
    void showNext();
    void showPrev();
    void showCurrent();
    // Shows `guessWord` in full with the tick, then the current remaining word 2 s later.
    void checkMatch(const std::string& guessWord);
    // Shows `w` unmasked.
    void setWord(const std::string& w) { showTiles(w); }
    static std::string makeSoloWord(const std::string& w);
    static std::string makeHintWord(const std::string& w) { return w; }
    void AddLetter(const std::string& lt) { addTile(lt); }
    void clear() { clearTiles(); }

  private:
    void rebuildRemaining();
    // Rebuilds the list and brings currentIdx back into it; false when no word remains
    // (the row is then emptied and the hint button disabled).
    bool refresh();
    void showWordAtIndex();
    void updateStats();
};

}  // namespace game

#pragma once
// The hint row of the multiplayer contest: the player buys hints one by one (Globals.hintCoins
// each, at most Globals.hintRevealMax per game); each shows a word not found yet, masked,
// and the player pages through the hinted words that are still not found.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/board/LetterRow.h"

namespace game {

class hintwordcontroller : public HintRow {
  public:
    // Full words hinted and not found yet, in hint order.
    std::vector<std::string> activeHintWords;
    std::string word;  // the masked word shown; "" when none
    engine::Ref<engine::ui::Button> btnLeft, btnRight;
    engine::Ref<engine::Object> guessHolder;
    int currentIdx = 0;

    // Row 150 x 150, paging buttons hidden.
    void start() override;

    void onHintButtonClick();
    void showNext();
    void showPrev();
    void showCurrent();
    // Refreshes the hinted words; clears the row when `guessWord` is the word shown.
    void checkMatch(const std::string& guessWord);
    // Drops the found words from activeHintWords and shows the paging buttons when more
    // than one word is left.
    void updateActiveHintWords();
    void setWord(const std::string& hintword);
    static std::string makeHintWord(const std::string& w);
    void AddLetter(const std::string& lt) { addTile(lt); }
    void clear();
    std::string getWord() const { return word; }

  private:
    void showPaging(bool on);
};

}  // namespace game

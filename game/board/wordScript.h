#pragma once
// A word row of the board modes: one hidden letter tile (wordlistLetterScript, from
// letterTemplate) per character of the word, 8 units apart. The row opens in full when the
// word is found (each letter sending a star to the points display) or in part by a hint.
#include "game/board/wordlistLetterScript.h"
#include "game/widgets/WordRow.h"

namespace game {

class wordScript : public WordRow<wordlistLetterScript> {
  public:
    // On a board in play, opens (reveal) when its word is found.
    void start() override;
    // Opens every letter with a flying star.
    void reveal();
    // Opens the letters a hint opens for a word of this length (Globals.hintLetters). A
    // length without a pattern (outside 3 to 10) opens nothing and leaves the row as it was;
    // returns whether a pattern applied.
    bool revealHint();
    // Opens the first and the last letter; isRevealed() is not changed.
    void revealHintStudent();

  private:
    void hintLetterAt(std::size_t index);
};

}  // namespace game

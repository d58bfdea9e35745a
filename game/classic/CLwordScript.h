#pragma once
// A word row: one letter tile per character of a word, laid out left to right, covered
// until the row is revealed in full or by a hint. The tiles are grid cells
// (CLwordlistLetterScript) made from letterTemplate.
#include "game/classic/CLwordlistLetterScript.h"
#include "game/widgets/WordRow.h"

namespace game {

class CLwordScript : public WordRow<CLwordlistLetterScript> {
  public:
    // Uncovers every tile.
    void reveal();
    // Uncovers the tiles a hint opens for a word of this length (Globals.hintLetters).
    void revealHint();
};

}  // namespace game

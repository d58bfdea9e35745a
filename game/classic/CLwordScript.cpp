/*
 * Opens the tiles of a word row, either all of them or those that Globals.hintLetters lists for
 * the row's length.
 */
#include "game/classic/CLwordScript.h"

#include "game/state/Globals.h"

namespace game {

void CLwordScript::reveal() {
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (auto* tile = tileAt(i)) tile->reveal();
    bRevealed = true;
}

void CLwordScript::revealHint() {
    const auto it = Globals.hintLetters.find(static_cast<int>(letters.size()));
    if (it != Globals.hintLetters.end()) {
        // Positions count from 1: position 3 opens tile 2, and anything below 1 is skipped.
        for (int position : it->second)
            if (position >= 1)
                if (auto* tile = tileAt(static_cast<std::size_t>(position - 1))) tile->reveal();
    }
    bRevealed = true;
}

}  // namespace game

#pragma once
// Whether a board (the shared state's, in a scene) can be played, for the scenes that start on it.
// The joins check every answer before they store it (game/state/ServerAnswers.h); a scene
// loaded by other means (a script, a later change of the joins) checks again when it starts,
// so that nothing indexes past the board's letters or a path.
#include <optional>
#include <string>

#include "game/state/BoardState.h"

namespace game::practice {

// boardletters: 19 letters, none empty; words: at least one word, none empty; keywordpath:
// cell ids 1 to 19. The first fault as a sentence, or nothing.
std::optional<std::string> boardStateFault(const BoardState& board);
// The board as above, and one path per word of wordsTutorialSelected, each of cell
// ids 1 to 19 whose letters spell its word.
std::optional<std::string> tutorialStateFault(const BoardState& board);

}  // namespace game::practice

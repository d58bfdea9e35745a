#pragma once
// Whether the board in the shared state can be played, for the scenes that start on it.
// The joins check every answer before they store it (game/state/ServerAnswers.h); a scene
// loaded by other means (a script, a later change of the joins) checks again when it starts,
// so that nothing indexes past the board's letters or a path.
#include <optional>
#include <string>

namespace game::practice {

// Globals.boardletters: 19 letters, none empty; Globals.words: at least one word, none
// empty; Globals.keywordpath: cell ids 1 to 19. The first fault as a sentence, or nothing.
std::optional<std::string> boardStateFault();
// The board as above, and one path per word of Globals.wordsTutorialSelected, each of cell
// ids 1 to 19 whose letters spell its word.
std::optional<std::string> tutorialStateFault();

}  // namespace game::practice

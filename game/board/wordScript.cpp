/*
 * Opens the tiles of a word row, in full when an accepted word that is not an extra matches it, or
 * in part for a hint.
 */
#include "game/board/wordScript.h"

#include <string>

#include "engine/core/Log.h"
#include "game/board/BoardPlay.h"
#include "game/state/Globals.h"

namespace game {

void wordScript::start() {
    board::BoardPlay::subscribe(*this, [this](const board::BoardPlay::Accepted& a) {
        if (!a.extra && isEqual(a.word) && !isRevealed()) reveal();
    });
}

void wordScript::reveal() {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        engine::log::info("Reveal letter " + std::to_string(i));
        if (auto* t = tileAt(i)) t->reveal();
    }
    bRevealed = true;
}

void wordScript::hintLetterAt(std::size_t index) {
    if (auto* t = tileAt(index)) t->revealHint();
}

bool wordScript::revealHint() {
    const auto it = Globals.hintLetters.find(static_cast<int>(letters.size()));
    if (it == Globals.hintLetters.end()) return false;
    // Pattern positions count from 1, so position 3 opens tile index 2; entries below 1 are
    // skipped.
    for (int position : it->second)
        if (position >= 1) hintLetterAt(static_cast<std::size_t>(position - 1));
    bRevealed = true;
    return true;
}

void wordScript::revealHintStudent() {
    // Without this, size() - 1 would wrap around on an empty row.
    if (letters.empty()) return;
    hintLetterAt(0);
    hintLetterAt(letters.size() - 1);
}

}  // namespace game

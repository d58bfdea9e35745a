/*
 * Keeps the word string and its tiles in step, and makes as many stars as text::letters finds
 * letters in the given word.
 */
#include "game/board/guesscontroller.h"

#include "game/state/Text.h"

namespace game {

void guesscontroller::AddLetter(const std::string& lt) {
    addTile(lt);
    word += lt;
}

void guesscontroller::clear() {
    word.clear();
    clearTiles();
}

void guesscontroller::animate(const std::string& w) {
    const std::size_t n = text::letters(w).size();
    for (std::size_t i = 0; i < n; ++i) starTemplate.instantiate(nullptr, false);
}

}  // namespace game

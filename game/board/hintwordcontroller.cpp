/*
 * Sells masked hints for words not found yet and pages through those bought. activeHintWords keeps
 * the plain words, currentIdx picks one, and word holds the mask on show. A purchase and each
 * accepted guess both run updateActiveHintWords, which drops found words and redraws through
 * showCurrent and setWord.
 */
#include "game/board/hintwordcontroller.h"

#include "engine/core/Object.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardPlay.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

using board::contains;

void hintwordcontroller::start() {
    board::BoardPlay::subscribe(
        *this, [this](const board::BoardPlay::Accepted& a) { checkMatch(a.word); });
    resetSize();
    showPaging(false);
}

std::string hintwordcontroller::makeHintWord(const std::string& w) {
    return board::maskWord(w);
}

void hintwordcontroller::onHintButtonClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (Globals.coins < Globals.hintCoins) {
        showNotEnoughCoins();
        return;
    }
    // Leaving here, or finding no word to reveal below, costs no coins.
    if (Globals.hintRevealTotal >= Globals.hintRevealMax) return;
    for (const std::string& w : Globals.words) {
        if (contains(Globals.foundWords, w)) continue;
        const std::string masked = makeHintWord(w);
        // Used hints are remembered by mask, so a word whose mask was already sold is passed over.
        if (contains(usedHintWords, masked)) continue;
        word = masked;
        usedHintWords.push_back(masked);
        setWord(w);
        activeHintWords.push_back(w);
        currentIdx = static_cast<int>(activeHintWords.size()) - 1;
        // If found words drop out here, the index may pass the end; showCurrent clamps it to the
        // last entry, which is still the new hint.
        updateActiveHintWords();
        ++Globals.hintRevealTotal;
        spendCoins(Globals.hintCoins);
        return;
    }
}

void hintwordcontroller::updateActiveHintWords() {
    std::erase_if(activeHintWords,
                  [](const std::string& w) { return contains(Globals.foundWords, w); });
    showPaging(activeHintWords.size() > 1);
    if (activeHintWords.size() == 1) currentIdx = 0;
    showCurrent();
}

void hintwordcontroller::showCurrent() {
    const int n = static_cast<int>(activeHintWords.size());
    // With no entries the clamps below would give index -1. The row is left as it was, and
    // checkMatch clears it.
    if (n == 0) return;
    if (currentIdx < 0) currentIdx = 0;
    if (currentIdx >= n) currentIdx = n - 1;
    setWord(activeHintWords[static_cast<std::size_t>(currentIdx)]);
}

void hintwordcontroller::showNext() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // The cast comes before the subtraction: an empty list gives -1, where an unsigned size would
    // wrap to a huge value.
    if (currentIdx < static_cast<int>(activeHintWords.size()) - 1) ++currentIdx;
    showCurrent();
}

void hintwordcontroller::showPrev() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (currentIdx > 0) --currentIdx;
    showCurrent();
}

void hintwordcontroller::checkMatch(const std::string& guessWord) {
    // Pruning must come first and relies on Globals.foundWords already holding the guess. When
    // that was the last hint, word still has its mask, so the comparison below clears the row;
    // otherwise word is already the mask of the hint now shown.
    updateActiveHintWords();
    if (makeHintWord(guessWord) == word) clear();
}

void hintwordcontroller::setWord(const std::string& hintword) {
    word = makeHintWord(hintword);
    showTiles(word);
    if (engine::Object* holder = guessHolder.get()) {
        engine::Vec3 p = holder->localPosition();
        p.x = 0;
        holder->setLocalPosition(p);
    }
}

void hintwordcontroller::clear() {
    word.clear();
    clearTiles();
}

void hintwordcontroller::showPaging(bool on) {
    for (auto* b : {btnLeft.get(), btnRight.get()})
        if (b) b->object().setActive(on);
}

}  // namespace game

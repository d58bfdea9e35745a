/*
 * Pages through the words not found yet and masks or opens the one shown. Paging and showCurrent()
 * go through refresh(), which rebuilds remainingWords from Globals and repairs currentIdx, before
 * showWordAtIndex() reads the list at that index. An accepted word arrives through the BoardPlay
 * subscription, is shown by checkMatch() and gives way to showCurrent() after a delay.
 */
#include "game/board/hintwordcontrollerSolo.h"

#include <string>

#include "engine/core/Object.h"
#include "game/board/BoardModel.h"
#include "game/board/BoardPlay.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

using board::contains;

std::string hintwordcontrollerSolo::makeSoloWord(const std::string& w) {
    return board::maskWord(w);
}

void hintwordcontrollerSolo::start() {
    board::BoardPlay::subscribe(
        *this, [this](const board::BoardPlay::Accepted& a) { checkMatch(a.word); });
    if (engine::Object* t = Tick.get()) t->setActive(false);
    resetSize();
    const auto& words = Globals.words;
    if (currentIdx >= 0 && static_cast<std::size_t>(currentIdx) < words.size())
        showTiles(makeSoloWord(words[static_cast<std::size_t>(currentIdx)]));
    if (refresh()) updateStats();
}

void hintwordcontrollerSolo::rebuildRemaining() {
    remainingWords.clear();
    for (const auto& w : Globals.words)
        if (!contains(Globals.foundWords, w)) remainingWords.push_back(w);
}

// Callers must stop on false: currentIdx is then 0 but remainingWords is empty, so indexing it
// would be out of range.
bool hintwordcontrollerSolo::refresh() {
    rebuildRemaining();
    const bool any = !remainingWords.empty();
    if (auto* b = hintButton.get()) b->setInteractable(any);
    if (!any) {
        currentIdx = 0;
        clearTiles();
        if (auto* s = stats.get()) s->setText("");
        return false;
    }
    if (currentIdx < 0 || static_cast<std::size_t>(currentIdx) >= remainingWords.size())
        currentIdx = 0;
    return true;
}

void hintwordcontrollerSolo::updateStats() {
    if (auto* s = stats.get())
        s->setText(std::to_string(currentIdx + 1) + "/" + std::to_string(remainingWords.size()));
}

// Needs a successful refresh() just before, as the index is not checked here. A word whose hint
// was bought stays unmasked when the player pages back to it.
void hintwordcontrollerSolo::showWordAtIndex() {
    const std::string& w = remainingWords[static_cast<std::size_t>(currentIdx)];
    showTiles(contains(usedHintWords, w) ? w : makeSoloWord(w));
    updateStats();
}

void hintwordcontrollerSolo::onHintButtonClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (Globals.coins < Globals.hintCoinsSolo) {
        showNotEnoughCoins();
        return;
    }
    if (currentIdx < 0 || static_cast<std::size_t>(currentIdx) >= remainingWords.size()) return;
    const std::string w = remainingWords[static_cast<std::size_t>(currentIdx)];
    // A word already opened by a hint is not charged a second time.
    if (contains(usedHintWords, w)) return;
    setWord(w);
    usedHintWords.push_back(w);
    spendCoins(Globals.hintCoinsSolo);
}

void hintwordcontrollerSolo::showCurrent() {
    if (engine::Object* t = Tick.get()) t->setActive(false);
    if (refresh()) showWordAtIndex();
}

void hintwordcontrollerSolo::showNext() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    const int before = currentIdx;
    if (!refresh()) return;
    // When refresh() had to reset the index, word 0 is shown and no step is added: at index 2 of
    // 3, with that last word just found, the list shrinks to 2 and the row shows "1/2".
    const bool wrapped = currentIdx != before;
    if (!wrapped && currentIdx >= static_cast<int>(remainingWords.size()) - 1) return;
    if (!wrapped) ++currentIdx;
    showWordAtIndex();
}

void hintwordcontrollerSolo::showPrev() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    const int before = currentIdx;
    if (!refresh()) return;
    const bool wrapped = currentIdx != before;
    if (!wrapped && currentIdx <= 0) return;
    if (!wrapped) --currentIdx;
    showWordAtIndex();
}

void hintwordcontrollerSolo::checkMatch(const std::string& guessWord) {
    if (engine::Object* t = Tick.get()) t->setActive(true);
    setWord(guessWord);
    invoke(&hintwordcontrollerSolo::showCurrent, 2.0);
}

}  // namespace game

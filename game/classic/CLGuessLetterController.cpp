/*
 * Keeps the guess twice, as a list of placed letters and as one joined string, and redraws the
 * labels from the list after each change. Add() and clear() change both together; letterClicked()
 * checks the index and passes the rack letter on to Add().
 */
#include "game/classic/CLGuessLetterController.h"

#include "engine/core/Log.h"
#include "game/state/Globals.h"

namespace game {

void CLGuessLetterController::Add(const std::string& letter) {
    if (letter.empty() || placed_.size() >= letters.size()) return;
    placed_.push_back(letter);
    word_ += letter;
    mirror();
}

void CLGuessLetterController::letterClicked(int letterid) {
    const auto& rack = Globals.classic_letters;
    if (letterid < 0 || static_cast<std::size_t>(letterid) >= rack.size()) {
        engine::log::error("Rack key " + std::to_string(letterid) +
                           " has no letter (the rack has " + std::to_string(rack.size()) + ")");
        return;
    }
    Add(rack[static_cast<std::size_t>(letterid)]);
}

void CLGuessLetterController::clear() {
    placed_.clear();
    word_.clear();
    mirror();
}

void CLGuessLetterController::mirror() {
    // Every slot is rewritten: with C and A placed, slots 0 and 1 show them and the rest show "_".
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (auto* label = letters[i].get())
            label->setText(i < placed_.size() ? placed_[i] : kEmpty);
}

}  // namespace game

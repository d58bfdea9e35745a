#include "game/classic/CLGuessLetterController.h"

#include "engine/core/Log.h"
#include "game/state/Globals.h"

namespace game {

void CLGuessLetterController::Add(const std::string& letter) {
    for (auto& slot : letters) {
        auto* label = slot.get();
        if (label && label->text() == kEmpty) {
            label->setText(letter);
            return;
        }
    }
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

std::string CLGuessLetterController::GetWord() const {
    std::string word;
    for (const auto& slot : letters)
        if (const auto* label = slot.get(); label && label->text() != kEmpty) word += label->text();
    return word;
}

void CLGuessLetterController::clear() {
    for (auto& slot : letters)
        if (auto* label = slot.get()) label->setText(kEmpty);
}

}  // namespace game

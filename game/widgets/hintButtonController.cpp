/*
 * Shows the hints left as hintRevealMax minus hintRevealTotal and, in MULTI mode, disables the
 * button when none remain.
 */
#include "game/widgets/hintButtonController.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void hintButtonController::start() {
    Globals.hintRevealTotal = 0;
    if (auto* t = remainingHint.get()) t->setText(std::to_string(Globals.hintRevealMax));
}

void hintButtonController::onClick() {
    if (auto* t = remainingHint.get())
        t->setText(std::to_string(Globals.hintRevealMax - Globals.hintRevealTotal));
    SoundManager::playIfPresent(&SoundManager::hint);
    // With a maximum of 3, a click that finds the total at 3 shows 0 and locks; in other modes
    // this handler leaves the button enabled.
    if (Globals.hintRevealTotal >= Globals.hintRevealMax &&
        Globals.gameMode == Globals::GAMEMODES::MULTI) {
        if (auto* o = txt.get()) o->setActive(false);
        if (auto* b = getComponent<engine::ui::Button>()) b->setInteractable(false);
    }
}

}  // namespace game

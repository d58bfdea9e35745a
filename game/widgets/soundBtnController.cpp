/*
 * Keeps a pair of on and off buttons in step with Globals.soundState. Both buttons share one
 * handler, which reads the state to decide which way to switch and then shows the matching button.
 */
#include "game/widgets/soundBtnController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"

namespace game {

void soundBtnController::start() {
    showState(Globals.soundState == 1);
    // Each button is checked by itself, so a missing one logs an error and the other is still
    // bound.
    for (const auto& ref : {onButton, offButton}) {
        engine::Object* o = ref.get();
        auto* b = o ? o->getComponent<engine::ui::Button>() : nullptr;
        if (!b) {
            engine::log::error("soundBtnController: a sound button is missing");
            continue;
        }
        engine::ui::bindClick(*b, *this, &soundBtnController::onClick);
    }
}

void soundBtnController::showState(bool on) {
    if (auto* o = onButton.get()) o->setActive(on);
    if (auto* o = offButton.get()) o->setActive(!on);
}

void soundBtnController::onClick() {
    // Played with the state before the switch: heard when switching off.
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // Only 1 counts as on; any other value takes the branch that activates sound.
    if (Globals.soundState == 1) {
        Globals.deActivateSound();
        showState(false);
    } else {
        Globals.activateSound();
        showState(true);
    }
}

}  // namespace game

/*
 * Switches the twist button off and plays the turn sound; either call does nothing without its
 * button or sound player.
 */
#include "game/board/twistButtonController.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/widgets/SoundManager.h"

namespace game {

void twistButtonController::disable() {
    if (auto* b = getComponent<engine::ui::Button>()) b->setInteractable(false);
}

void twistButtonController::playSound() {
    SoundManager::playIfPresent(&SoundManager::rotate);
}

}  // namespace game

/*
 * Connects single scene objects to the engine's callbacks: the work is done in start, or in
 * onDestroy for the account button, and shared settings come from Globals.
 */
#include "game/widgets/SceneHooks.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/state/Globals.h"

namespace game {

void buyBtnController::start() {
    if (Globals.platform == Globals::PLATFORMS::WEB) object().setActive(false);
}

void fbBtnController::start() {
    auto* button = getComponent<engine::ui::Button>();
    if (!button) return;
    auto self = refAs<fbBtnController>();
    // The listener keeps a reference instead of `this`, so a click that arrives after the script
    // is gone does nothing.
    button->onClick().addListener([self] {
        if (auto* s = self.get()) s->onClick();
    });
}

void fbBtnController::onClick() {
    Globals.loadURL(Globals.qorvURL);
}

void initialize::start() {
    Globals.initialize();
}

void AdsController::start() {
    object().dontDestroyOnLoad();
}

void AccountBtn::onDestroy() {
    engine::log::info("Button was destroyed " + playerid);
}

}  // namespace game

/*
 * Connects a screen's share and rate buttons to the ShareAndRate component, which does the actual
 * work. That component is looked up again at each click and no pointer is kept, so it may come and
 * go between clicks.
 */
#include "game/services/shareController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/services/ShareAndRate.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"

namespace game {

ShareAndRate* shareController::shareAndRate() {
    engine::Object* o = engine::Engine::current().find("shareAndReviewObj");
    return o ? o->getComponent<ShareAndRate>() : nullptr;
}

void shareController::start() {
    object().setActive(true);
    engine::log::info("Openeing rate dialog");
    engine::Object* canvas = engine().findWithTag("canvas");
    if (!canvas) {
        engine::log::error("No object tagged canvas for the rate dialog");
        return;
    }
    // No dialog may come back from the template; then there is nothing to place or show.
    if (engine::Object* dialog = instantiateOnTop(dialogTemplate, canvas)) {
        dialog->setLocalPosition({0, 0, 0});
        dialog->setActive(true);
    }
}

void shareController::onClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    if (auto* s = shareAndRate()) s->RateUs();
}

void shareController::onShareClick() {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    // The routine is started on s, so it belongs to the ShareAndRate component and not to this
    // button's.
    if (auto* s = shareAndRate()) s->startRoutine(s->ShareAndroidText());
}

void shareController::onDialogButtonClick(std::int32_t id) {
    engine::log::info("Dialog button id " + std::to_string(id) + " is clicked");
    // Only index 0 leads to the store; an id of 1, say, is logged and nothing more.
    if (id != 0) return;
    if (auto* s = shareAndRate()) s->RateUs();
}

}  // namespace game

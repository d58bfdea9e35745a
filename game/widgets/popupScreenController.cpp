/*
 * Closes a popup panel once, after fading its image. Both the faded path and the one without an
 * image end in onExitComplete, which does the destroying.
 */
#include "game/widgets/popupScreenController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/widgets/SoundManager.h"

namespace game {

void popupScreenController::btnExitClick() {
    if (exiting_) return;  // the fade runs once
    // Set before either path, so later clicks neither repeat the sound nor start another fade.
    exiting_ = true;
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    auto* image = getComponent<engine::ui::Image>();
    if (!image) {
        // Nothing to fade: the panel still closes, as the player asked.
        engine::log::error("popupScreenController: \"" + object().name() + "\" has no image");
        onExitComplete();
        return;
    }
    auto self = refAs<popupScreenController>();
    engine::tween::fadeTo(image, 0.0f, 0.15).ease(engine::tween::Ease::InExpo).onComplete([self] {
        // The Ref is checked because the panel may already be gone when the fade ends.
        if (auto* p = self.get()) p->onExitComplete();
    });
}

void popupScreenController::onExitComplete() {
    engine::destroy(&object());
}

}  // namespace game

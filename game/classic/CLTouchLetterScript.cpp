/*
 * Stores a rack key's letter, and on a press hides the key before handing that letter to the
 * callback.
 */
#include "game/classic/CLTouchLetterScript.h"

#include "engine/core/Object.h"
#include "game/widgets/SoundManager.h"

namespace game {

void CLTouchLetterScript::setText(const std::string& tx) {
    letterText = tx;
    if (auto* label = t.get()) label->setText(tx);
}

void CLTouchLetterScript::click() {
    SoundManager::playIfPresent(&SoundManager::letterTouch);
    object().setActive(false);
    if (pressed) {
        // The copy keeps the callable alive during the call, even if the handler assigns a new one
        // to `pressed`.
        auto report = pressed;
        report(letterText);
    }
}

}  // namespace game

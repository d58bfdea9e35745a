/*
 * Turns the board by a fixed step and gives the rotate control back from the tween's completion
 * callback. rotate() starts the board's turn and the letters' turn together, both 0.5 s long.
 */
#include "game/classic/CLbordController.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/classic/CLletterControllerScript.h"

namespace game {

void CLbordController::rotate() {
    // The target is built from the wrapped current angle, so repeated turns do not pile up an ever
    // larger value: a board at 60 degrees goes to 120.
    const float z = engine::wrapDegrees(object().localEulerAngles().z);
    auto self = refAs<CLbordController>();
    engine::tween::localRotateTo(&object(), {0, 0, z + 60.0f}, 0.5).onComplete([self] {
        if (auto* s = self.get()) s->enableButton();
    });
    rotateLetters();
}

void CLbordController::rotateLetters() {
    for (engine::Object* o : engine().findAllWithTag("tg_letter"))
        if (auto* cell = o->getComponent<CLletterControllerScript>()) cell->rotate({0, 0, 0});
}

void CLbordController::enableButton() {
    if (engine::Object* twist = engine().findWithTag("tg_twist"))
        if (auto* button = twist->getComponent<engine::ui::Button>()) button->setInteractable(true);
}

}  // namespace game

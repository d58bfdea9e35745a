/*
 * Passes a press on the button, together with the button's own `id`, to the dialogController of
 * its window.
 */
#include "game/widgets/DialogButtonScript.h"

#include "game/widgets/dialogController.h"

namespace game {

void DialogButtonScript::onClick() {
    if (auto* d = windowComponent<dialogController>()) d->buttonClicked(id);
}

void DialogButtonScript::start() {
    bindClick(true, "DialogButtonScript");
}

}  // namespace game

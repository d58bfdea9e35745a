/*
 * Passes a click on one input dialog button, with its index, on to the inputDialogController of
 * its window.
 */
#include "game/widgets/dialogButtonInputScript.h"

#include "game/widgets/inputDialogController.h"

namespace game {

void dialogButtonInputScript::onClick() {
    if (auto* d = windowComponent<inputDialogController>()) d->buttonClicked(id);
}

void dialogButtonInputScript::start() {
    bindClick(false, "dialogButtonInputScript");
}

}  // namespace game

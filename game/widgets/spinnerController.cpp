#include "game/widgets/spinnerController.h"

#include "engine/core/Object.h"

namespace game {

void spinnerController::start() {
    counter = 0;
    object().setActive(false);
}

void spinnerController::update() {
    // Runs only while the object is shown: hidden objects get no update.
    auto e = object().localEulerAngles();
    e.z -= 5;
    if (e.z <= -360) e.z += 360;
    object().setLocalEulerAngles(e);
}

}  // namespace game

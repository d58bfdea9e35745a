/*
 * Slides the object from its current height to local y kWaitY.
 */
#include "game/widgets/waitTimerController.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace game {

void waitTimerController::show() {
    engine::tween::localMoveYTo(&object(), kWaitY, 1.0);
}

}  // namespace game

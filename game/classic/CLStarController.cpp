/*
 * Sends a star to the points counter after a short delay, turning it on each update until the end
 * of the flight destroys its object.
 */
#include "game/classic/CLStarController.h"

#include "engine/core/Engine.h"
#include "game/classic/RewardFlight.h"

namespace game {

void CLStarController::awake() {
    invoke(&CLStarController::toDestination, 0.1);
}

void CLStarController::update() {
    classic::spin(*this, 3.0f);
}

void CLStarController::toDestination() {
    // A handle is captured, so the callback does nothing if the star is already gone.
    auto self = refAs<CLStarController>();
    // Two moves of 0.5 to 0.9 s each.
    classic::flyToCounter(*this, "tg_points", {5, 10, 10.0}, [self] {
        if (auto* s = self.get()) s->onTweenComplete();
    });
}

void CLStarController::onTweenComplete() {
    engine().destroy(&object());
}

}  // namespace game

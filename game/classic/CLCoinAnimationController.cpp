/*
 * Sends a coin to the coin counter after a short delay, turning it on each update until the end of
 * the flight destroys its object.
 */
#include "game/classic/CLCoinAnimationController.h"

#include "engine/core/Engine.h"
#include "game/classic/RewardFlight.h"

namespace game {

void CLCoinAnimationController::awake() {
    invoke(&CLCoinAnimationController::toDestination, 0.1);
}

void CLCoinAnimationController::update() {
    classic::spin(*this, 3.0f);
}

void CLCoinAnimationController::toDestination() {
    // The callback holds a handle instead of `this`, so a flight that outlives the coin finds null
    // and does nothing.
    auto self = refAs<CLCoinAnimationController>();
    // Two moves of 0.50 to 0.99 s each.
    classic::flyToCounter(*this, "tg_coins", {50, 100, 100.0}, [self] {
        if (auto* s = self.get()) s->onTweenComplete();
    });
}

void CLCoinAnimationController::onTweenComplete() {
    engine().destroy(&object());
}

}  // namespace game

/*
 * Keeps a button pulsing through two methods that start each other when their tweens complete.
 * Call animate once per object, since each call starts a loop of its own.
 */
#include "game/widgets/nextBtnController.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace game {

void nextBtnController::animate() {
    auto self = refAs<nextBtnController>();
    engine::tween::scaleTo(&object(), 1.1f, 1.0)
        .delay(2.0)
        .ease(engine::tween::Ease::OutBounce)
        .onComplete([self] {
            if (auto* s = self.get()) s->back();
        });
}

void nextBtnController::back() {
    auto self = refAs<nextBtnController>();
    engine::tween::scaleTo(&object(), 1.0f, 0.5).onComplete([self] {
        if (auto* s = self.get()) s->animate();
    });
}

}  // namespace game

/*
 * Sets up the star's whole flight in start: new parent, starting point, then one tween sequence
 * whose end destroys the object. The frame-by-frame turning is shared with the other rewards
 * through classic::spin.
 */
#include "game/classic/starController.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/classic/RewardFlight.h"

namespace game {

void starController::start() {
    namespace tw = engine::tween;
    engine::Object& o = object();
    engine::Object* points = engine().findWithTag("tg_points");
    if (!points) {
        // Nowhere to fly to: the star would stay on the screen for good.
        engine().destroy(&o);
        return;
    }
    o.setParent(points, false);
    o.setAsLastSibling();
    // Placed after the change of parent, so that change can't shift the starting point. Without a
    // "Guess" object the star flies from wherever the new parent put it.
    if (engine::Object* guess = engine().find("Guess")) o.setPosition(guess->position());
    // Lasts 0.2 s, no longer than the shortest first move, so it is over before the sequence
    // starts shrinking the star.
    tw::scaleTo(&o, 0.8f, 0.2).ease(tw::Ease::OutFlash);

    auto& random = engine::Random::shared();
    const int a = random.range(-3, 3);
    // Gives 3 or 4, so the first stop has 0.15 or 0.2 added to the counter's y.
    const int b = random.range(3, 5);
    const engine::Vec3 p = points->position();
    const engine::Vec3 firstStop{p.x + static_cast<float>(a) / 20.0f,
                                 p.y + static_cast<float>(b) / 20.0f, p.z};
    const double first = random.range(2, 6) / 10.0;   // 0.2 to 0.5 s
    const double second = random.range(4, 8) / 10.0;  // 0.4 to 0.7 s
    auto self = refAs<starController>();
    // The shrink comes last, at the counter; the three steps together take 0.9 to 1.5 s.
    tw::sequence(tw::moveTo(&o, firstStop, first), tw::moveTo(&o, p, second),
                 tw::scaleTo(&o, 0.0f, 0.3))
        .ease(tw::Ease::InFlash)
        .onComplete([self] {
            if (auto* s = self.get()) s->onTweenComplete();
        });
}

void starController::update() {
    classic::spin(*this, 3.0f);
}

void starController::onTweenComplete() {
    engine().destroy(&object());
}

}  // namespace game

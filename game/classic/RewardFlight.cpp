/*
 * Runs a reward's life as a chain of delayed calls: awake schedules toDestination, which finds the
 * counter and starts the tweens, and the end of the move sequence destroys the object. The turning
 * in update goes on independently of that chain.
 */
#include "game/classic/RewardFlight.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

namespace game::classic {

void RewardFlight::awake() {
    invoke(&RewardFlight::toDestination, 0.1);
}

void RewardFlight::update() {
    spin(*this, 3.0f);
}

void RewardFlight::toDestination() {
    namespace tw = engine::tween;
    engine::Object& o = object();
    engine::Object* d = engine().findWithTag(destinationTag_);
    if (!d) {
        engine().destroy(&o);
        return;
    }
    // This scaling is not part of the sequence below: both run at the same time, and only the end
    // of the moves destroys the object.
    tw::scaleTo(&o, 0.6f, 1.0).ease(tw::Ease::OutFlash);
    o.setParent(d, true);
    o.setAsLastSibling();
    auto& random = engine::Random::shared();
    const int a = random.range(-5, 5);
    const int b = random.range(-5, 5);
    // The goal is read once, so a counter that moves during the flight is not followed.
    const engine::Vec3 p = d->position();
    const engine::Vec3 firstStop{p.x + static_cast<float>(a) / 100.0f,
                                 p.y + static_cast<float>(b) / 100.0f, p.z};
    const double first = random.range(times_.rMin, times_.rMax) / times_.divisor;
    const double second = random.range(times_.rMin, times_.rMax) / times_.divisor;
    // The callback goes through a Ref, so it does nothing if the component is gone by then.
    auto self = refAs<RewardFlight>();
    tw::sequence(tw::moveTo(&o, firstStop, first), tw::moveTo(&o, p, second))
        .ease(tw::Ease::InFlash)
        .onComplete([self] {
            if (auto* s = self.get()) s->onTweenComplete();
        });
}

void RewardFlight::onTweenComplete() {
    engine().destroy(&object());
}

void spin(engine::Component& self, float degrees) {
    engine::Object& o = self.object();
    auto e = o.localEulerAngles();
    // The step is per call, not per second: 3 degrees at 60 frames a second make half a turn each
    // second.
    e.z += degrees;
    o.setLocalEulerAngles(e);
}

}  // namespace game::classic

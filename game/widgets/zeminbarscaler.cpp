/*
 * Stretches the bar horizontally once at start, then tints its image each frame while the shared
 * colorTween flag is set.
 */
#include "game/widgets/zeminbarscaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/state/Globals.h"

namespace game {

void zeminbarscaler::start() {
    colorTween = false;
    const float s = std::max(Globals.newxscale, 1.1f);
    object().setLocalScale({s, 1, 1});
    // Dividing by s cancels the bar's stretch: at s = 1.375 a piece gets x scale 0.8, and 0.8 *
    // 1.375 = 1.1 matches its y scale.
    for (const auto& piece : {kupa, stat, saat, timetext})
        if (auto* o = piece.get()) o->setLocalScale({1.1f / s, 1.1f, 1.1f});
    for (const auto& piece : pieces)
        if (auto* o = piece.get()) o->setLocalScale({1.1f / s, 1.1f, 1.1f});
}

zeminbarscaler::Rgb zeminbarscaler::pulseColor(double seconds) {
    // A triangle wave from 0 to 1 and back every 2 s.
    const float p = static_cast<float>(1.0 - std::abs(std::fmod(seconds, 2.0) - 1.0));
    // At 0.5 s p is 0.5, giving (0.66, 0.52, 0.7); at 1 s it is (0.32, 0.04, 0.4).
    return {1 - 0.68f * p, 1 - 0.96f * p, 1 - 0.6f * p};
}

void zeminbarscaler::update() {
    if (!colorTween) return;
    auto* image = getComponent<engine::ui::Image>();
    if (!image) return;
    const Rgb c = pulseColor(engine::gameTime());
    image->setColor({c.r, c.g, c.b, 1});
}

}  // namespace game

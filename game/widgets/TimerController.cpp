#include "game/widgets/TimerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/ui/Text.h"
#include "game/widgets/SoundManager.h"

namespace game {

void TimerController::setTimerLabel(engine::ui::Text* label) {
    timerLabel = label ? label->refAs<engine::ui::Text>() : engine::Ref<engine::ui::Text>();
}

void TimerController::setRemainingTime(float t, onTimerEnd endCallback, onTimerTick tickCallback) {
    time = t;
    endDelegate = std::move(endCallback);
    tickDelegate = std::move(tickCallback);
    if (!endDelegate)
        engine::log::error("TimerController: countdown started without an end callback");
    startRoutine(tickHandler());
}

std::string TimerController::formatLabel(std::int32_t shown, bool raw) {
    const std::int32_t minutes = shown / 60;
    const std::int32_t secs = shown % 60;
    if (raw) return std::to_string(secs);
    // Appended piece by piece: GCC 12's -Wrestrict misreads "0" + std::string in a release
    // build as an overlapping copy.
    std::string s = "0";
    s += std::to_string(minutes);
    s += ':';
    if (secs >= 0 && secs < 10) s += '0';
    s += std::to_string(secs);
    return s;
}

std::string TimerController::floatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return engine::shortestText(v);
}

engine::Routine TimerController::tickHandler() {
    // Callbacks may destroy this timer; the routine is then stopped at its next wait, so
    // everything after a callback reads only the timer's own fields (still alive during the
    // frame in which it was destroyed, since destruction is deferred).
    if (tickDelegate) {
        auto cb = tickDelegate;
        engine::guarded("timer tick", [&] { cb(floatText(time)); });
    }
    for (;;) {
        if (!(time >= 1.0f)) {  // below 1, or not a number
            if (tickSound == 1) SoundManager::playIfPresent(&SoundManager::end);
            if (endDelegate) {
                auto cb = endDelegate;
                engine::guarded("timer end", [&] { cb(); });
            }
            co_return;
        }
        time -= 1.0f;
        // Truncated toward zero; a time beyond the int range shows the largest value.
        const float capped =
            std::min(time, static_cast<float>(std::numeric_limits<std::int32_t>::max() - 128));
        dispTime = static_cast<std::int32_t>(capped);
        if (auto* label = timerLabel.get())
            label->setText(formatLabel(dispTime, rawFormat));
        else
            engine::log::error("TimerController: no timer label bound on \"" + object().name() +
                               "\"");
        if (tickDelegate) {
            auto cb = tickDelegate;
            const std::string text = std::to_string(dispTime);
            engine::guarded("timer tick", [&] { cb(text); });
        }
        if (time <= 10.0f && tickSound == 1) SoundManager::playIfPresent(&SoundManager::tick);
        co_await engine::seconds(1);
    }
}

}  // namespace game

#pragma once
// The whole-second countdown of the timed classic level and of the wait before a contest.
//
// setRemainingTime starts the ticking routine on the timer's own object. The label shows one
// second less than the time given from the first moment on (3 s: "00:02" at once, then
// "00:01", "00:00", and the end callback 3 s after the start). The tick callback gets the
// start time once as float text, then every shown value as decimal text. With tickSound 1
// the tick clip plays at every step from 10 s left down, and the end clip before the end
// callback. The wait follows the game clock; destroying or deactivating the object stops
// the routine for good and the end callback never runs.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
}

namespace game {

// Called once when the time is used up.
using onTimerEnd = std::function<void()>;
// Called at every step with the remaining time as text.
using onTimerTick = std::function<void(const std::string&)>;

class TimerController : public engine::Component {
  public:
    // The label that shows the remaining time; must be bound before the countdown starts
    // (a missing label writes one error line per step and the countdown goes on).
    engine::Ref<engine::ui::Text> timerLabel;
    // Remaining time in seconds.
    float time = 0;
    // false: "0" + minutes + ":" + two-digit seconds; true: the seconds part alone.
    bool rawFormat = false;
    onTimerEnd endDelegate;
    onTimerTick tickDelegate;
    // The whole seconds last shown.
    std::int32_t dispTime = 0;
    // 1: play the tick and end clips; any other value: silent.
    std::int32_t tickSound = 0;

    // Binds the label (same as assigning timerLabel).
    void setTimerLabel(engine::ui::Text* label);

    // Sets the time, stores both callbacks and starts a new ticking routine. A routine that
    // still runs is not stopped: call it when no countdown of this timer runs.
    void setRemainingTime(float t, onTimerEnd endDelegate, onTimerTick tickDelegate = {});
    void tickSoundOn() { tickSound = 1; }
    void tickSoundOff() { tickSound = 0; }
    // Replaces the remaining time; the running routine uses it at its next step.
    void updateRemainingTime(float t) { time = t; }
    float GetRemainingTime() const { return time; }
    // Switches the label to the raw format (there is no way back).
    void setRawFormat() { rawFormat = true; }

    // The label text for `dispTime` whole seconds in the normal format ("01:59", "00:05",
    // "010:00") or the raw one ("59").
    static std::string formatLabel(std::int32_t dispTime, bool raw);
    // A float in its default text form: "3" for whole values, "2.5", "NaN".
    static std::string floatText(float v);

  private:
    engine::Routine tickHandler();
};

}  // namespace game

#pragma once
// The share and rate buttons of a screen. When its object starts it opens the rate dialog
// from dialogTemplate under the object tagged "canvas"; both buttons and the dialog's first
// button reach the ShareAndRate on the object named "shareAndReviewObj" (skipped when it is
// missing).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

class ShareAndRate;

class shareController : public engine::Component {
  public:
    engine::Template dialogTemplate;

    // Activates its own object, logs "Openeing rate dialog" and opens the dialog at (0, 0, 0)
    // under the canvas, drawn on top.
    void start() override;
    // Rate button: click sound, then ShareAndRate::RateUs.
    void onClick();
    // Share button: click sound, then ShareAndRate::ShareAndroidText on its own object.
    void onShareClick();
    // Logs "Dialog button id <id> is clicked"; index 0 opens the store page.
    void onDialogButtonClick(std::int32_t id);

  private:
    static ShareAndRate* shareAndRate();
};

}  // namespace game

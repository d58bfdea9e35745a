#pragma once
// The sound switch: two buttons of which exactly one is shown, onButton while sound is on and
// offButton while it is off. A press plays the click (heard when switching off), flips
// Globals.soundState and stores "sound" through Globals.activateSound / deActivateSound.
// When it starts it shows the button of the current state and binds onClick to the Button
// of both objects.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class soundBtnController : public engine::Component {
  public:
    engine::Ref<engine::Object> onButton, offButton;

    void onClick();
    void start() override;

  private:
    void showState(bool on);
};

}  // namespace game

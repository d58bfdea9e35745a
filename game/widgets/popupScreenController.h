#pragma once
// A popup panel with an exit button: btnExitClick plays the click sound and fades the panel's
// image (on the controller's own object) to full transparency in 0.15 s (in-expo); when the
// fade ends, onExitComplete destroys the panel.
#include "engine/core/Component.h"

namespace game {

class popupScreenController : public engine::Component {
  public:
    void btnExitClick();
    void onExitComplete();

  private:
    bool exiting_ = false;
};

}  // namespace game

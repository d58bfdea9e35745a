#pragma once
// Small scripts that sit on single objects of a scene: platform-dependent buttons, the
// fan-page button, the global start-up hook, an object that survives scene changes, an
// account button, and markers without behaviour that scenes carry to name their parts.
#include <string>

#include "engine/core/Component.h"

namespace game {

// Hides its object on the web platform, where there is no coin store.
class buyBtnController : public engine::Component {
  public:
    void start() override;
};

// Opens the fan page (the setting behind Globals.qorvURL) in the system's browser.
class fbBtnController : public engine::Component {
  public:
    void start() override;  // binds onClick to the object's button
    void onClick();
};

// Runs Globals.initialize() when its scene starts.
class initialize : public engine::Component {
  public:
    void start() override;
};

// Keeps its object (the ads objects) across scene changes.
class AdsController : public engine::Component {
  public:
    void start() override;
};

// A button for one of the player's linked accounts; says so in the log when it goes.
class AccountBtn : public engine::Component {
  public:
    std::string playerid;
    void onDestroy() override;
};

// Markers: no behaviour.
class playButtonController : public engine::Component {};
class bestScoreLight : public engine::Component {};
class bgcontroller : public engine::Component {};

}  // namespace game

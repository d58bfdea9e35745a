#pragma once
// The scene loader: the one way in which a scene of the game replaces the current one.
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class UIManagerScript : public engine::Component {
  public:
    // Finishes every running tween at once without its completion action, discards all
    // tweens, then loads `name` in place of the current scene (at the end of this frame;
    // every object not kept across loads goes). An unknown name writes one error line and
    // changes nothing, tweens included. Returns whether the load was scheduled.
    static bool loadScene(std::string_view name);
};

}  // namespace game

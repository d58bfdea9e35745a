#pragma once
// The busy indicator on the object tagged "tg_spinner": hidden when it starts, shown and
// hidden by the request runner while a request is under way, and turning 5 degrees
// clockwise every frame while shown (150 degrees a second at 30 frames a second).
#include "engine/core/Component.h"

namespace game {

class spinnerController : public engine::Component {
  public:
    int speed = 50;   // kept for scenes that read it; the turn per frame is fixed
    int counter = 0;  // likewise

    void start() override;
    void update() override;
};

}  // namespace game

#pragma once
// Marks the badge whose lines the profile shows: a touched badge moves the scene's ring
// (an object named "BadgeSelection") behind itself, under everything of its row, so the player sees
// which badge the three description lines belong to. Sits on each badge next to its
// BadgeController.
#include "engine/core/Component.h"

namespace game::ranks {

class BadgeHighlight : public engine::Component {
  public:
    static constexpr const char* kRingName = "BadgeSelection";

    void onPointerDown(const engine::PointerEvent& e) override;
    // Shows the ring behind this badge (nothing when the scene has no ring).
    void select();
};

}  // namespace game::ranks

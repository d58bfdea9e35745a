#pragma once
// The flight shared by the classic star and the coin: a flash scale to 0.6 in 1 s, then
// two moves in world space to a counter found by tag (a random first stop within 0.05 units
// of it, then the counter itself), in-flash eased as a whole. The callers destroy the object when
// it arrives. Move durations are r / divisor seconds with r drawn from [rMin, rMax).
#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace game::classic {

struct FlightTimes {
    int rMin, rMax;
    double divisor;
};

// Starts the flight of `self`'s object to the object tagged `destinationTag`; `arrived`
// runs when it lands. Without a destination the object has nowhere to go and is destroyed
// at once.
void flyToCounter(engine::Component& self, std::string_view destinationTag, FlightTimes times,
                  std::function<void()> arrived);

// Turns the object by `degrees` about its screen axis (called every frame).
void spin(engine::Component& self, float degrees);

}  // namespace game::classic

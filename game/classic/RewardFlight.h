#pragma once
// A reward that flies to its counter: 0.1 s after it is created it starts a flash scale to
// 0.6 in 1 s, moves under the counter found by tag (keeping its world position, in front of
// the counter's other children), then makes two moves in world space, in-flash eased as a
// whole: to a random first stop within 0.05 units of the counter, then onto the counter. It
// destroys itself when it lands and spins 3 degrees a frame while it lives. Without a counter
// it has nowhere to go and is destroyed at once.
//
// The classic star (CLStarController, to "tg_points") and the coin (CLCoinAnimationController,
// to "tg_coins") are rewards of this kind that differ only in their counter and timing.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game::classic {

// Move durations are r / divisor seconds, r drawn from [rMin, rMax) for each move.
struct FlightTimes {
    int rMin, rMax;
    double divisor;
};

class RewardFlight : public engine::Component {
  public:
    void awake() override;
    void update() override;
    // Starts the flight.
    void toDestination();
    // Destroys the reward.
    void onTweenComplete();

  protected:
    RewardFlight(std::string_view destinationTag, FlightTimes times)
        : destinationTag_(destinationTag), times_(times) {}

  private:
    std::string destinationTag_;
    FlightTimes times_;
};

// Turns the object by `degrees` about its screen axis (called every frame).
void spin(engine::Component& self, float degrees);

}  // namespace game::classic

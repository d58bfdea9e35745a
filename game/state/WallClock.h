#pragma once
// The wall clock the shared state reads for player ids and server-epoch times. Tests
// install a fixed clock; everything else uses the system clock.
#include <chrono>
#include <functional>

namespace game {

class WallClock {
  public:
    using time_point = std::chrono::system_clock::time_point;

    static time_point now() { return source() ? source()() : std::chrono::system_clock::now(); }
    // Installs a clock; an empty function restores the system clock.
    static void set(std::function<time_point()> clock) { source() = std::move(clock); }
    static void reset() { source() = nullptr; }

  private:
    static std::function<time_point()>& source() {
        static std::function<time_point()> clock;
        return clock;
    }
};

}  // namespace game

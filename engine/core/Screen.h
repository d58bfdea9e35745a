#pragma once
// Facts about the screen the game runs on. The window backend (or the headless driver)
// sets them; game code reads them.
#include <functional>

namespace engine {

class Screen {
  public:
    // Size of the drawable area in pixels.
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    // Frames per second the loop aims at (30 unless a scene asks for more).
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 30; }

    // Whether the device screen may dim and sleep while the game runs.
    static bool neverSleep() { return neverSleep_; }
    static void setNeverSleep(bool on) {
        neverSleep_ = on;
        if (onNeverSleepChanged) onNeverSleepChanged(on);
    }
    // The window backend listens here to keep the display awake.
    static inline std::function<void(bool)> onNeverSleepChanged;

  private:
    static inline int width_ = 1265;
    static inline int height_ = 2732;
    static inline int targetFrameRate_ = 30;
    static inline bool neverSleep_ = false;
};

}  // namespace engine

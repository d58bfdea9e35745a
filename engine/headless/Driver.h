#pragma once
// The headless driver: an engine without a window, driven frame by frame on virtual time.
// Scene tests and scripted play use it to load scenes, step frames and inject input.
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine::headless {

class Driver {
  public:
    // A virtual screen of `width` x `height` pixels. By default it is the reference frame,
    // so one pixel is one canvas unit; the origins differ (pixels start at the top left,
    // y down; canvas units at the centre, y up): engine::ui::screenPointOf(object) gives
    // the pixel to tap for an object.
    explicit Driver(int width = 1265, int height = 2732, int fps = 30);
    ~Driver();

    Engine& engine() { return engine_; }

    // Loads a scene by name and runs one frame so that it is in place. Returns false (with
    // an error line) for an unknown name.
    bool loadScene(std::string_view name);
    // One frame of 1 / fps seconds.
    void step(int frames = 1);
    // Frames until `seconds` of game time have passed.
    void advance(double seconds);

    // Input, applied at the start of the next frame. Positions in screen pixels, top left
    // origin. pointerId -1 is the mouse.
    void pointerDown(float x, float y, int pointerId = -1);
    void pointerMove(float x, float y, int pointerId = -1);
    void pointerUp(float x, float y, int pointerId = -1);
    // Down, one frame, up, one frame.
    void tap(float x, float y);
    void keyDown(Key key);
    void keyUp(Key key);
    void typeText(std::string_view utf8);

  private:
    Engine engine_;
    int previousFps_;
};

}  // namespace engine::headless

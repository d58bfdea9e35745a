#pragma once
// SDL events -> engine input events. Mouse positions come in window points and are scaled to
// drawable pixels (high-DPI screens have more pixels than points); touches come as fractions
// of the window and get small ids from 0 up, the lowest free one for each new finger. Mouse
// events that SDL makes up from touches are dropped (the touch itself is passed on).
#include <SDL.h>

#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace engine::render::sdl {

class InputTranslator {
  public:
    // Sizes of the window in points and its drawable area in pixels.
    void setSizes(Vec2 windowPoints, Vec2 drawablePixels);

    enum class Outcome { None, Input, Quit, Resized, Paused, Resumed };
    // Pushes what the event means onto the engine's input queue (or says what else it is).
    Outcome translate(const SDL_Event& event, Engine& engine);

    static Key keyFor(SDL_Keycode code);

  private:
    int touchId(SDL_FingerID finger, bool create);
    void releaseTouch(SDL_FingerID finger);
    Vec2 fromPoints(float x, float y) const;

    Vec2 window_{1, 1}, drawable_{1, 1};
    std::vector<std::pair<SDL_FingerID, int>> touches_;
};

}  // namespace engine::render::sdl

#pragma once
// The game window: an SDL window (resizable, high-DPI aware) with a renderer that draws the
// engine's UI tree, SDL input turned into engine input, and the screen facts (size in
// drawable pixels, target frame rate, keeping the display awake) mapped to SDL.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace engine::render {

namespace sdl {
class SceneRenderer;
}

struct WindowSettings {
    std::string title = "Lexitorn";
    // Initial size in window points; the default is the reference frame at 0.4.
    int width = 506, height = 1093;
    bool resizable = true;
    bool highDpi = true;
    // Use SDL's software renderer even when a GPU one is available.
    bool software = false;
    // Draw and present a frame only when something visible changed (an idle screen then costs
    // next to nothing); false draws every frame.
    bool drawOnlyChanges = true;
};

class Window {
  public:
    explicit Window(WindowSettings settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when the window or its renderer could not be made (logged).
    bool ok() const;

    // Draws the engine's scene at the end of each of its frames (Phase::Render) and
    // presents it (with drawOnlyChanges, only frames in which something visible changed).
    // The hook does nothing once this window is gone.
    void attach(Engine& engine);
    // Applies the waiting SDL events: input goes to the engine's queue, size changes to
    // Screen, minimising / backgrounding pauses the application, closing asks the engine to
    // quit. Returns false once the engine was asked to quit.
    bool pumpEvents(Engine& engine);
    // Draws and presents now.
    void present(Engine& engine);
    // The frame loop: events, one engine frame of the real elapsed time (at most 0.25 s),
    // then waiting out the rest of 1 / Screen::targetFrameRate(). Returns when the engine
    // is asked to quit. Attaches the window first when that was not done.
    void run(Engine& engine);

    // The drawable area in pixels.
    Vec2 drawableSize() const;
    sdl::SceneRenderer* scene();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine::render

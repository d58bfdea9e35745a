#pragma once
// Drawing the scene without a display: SDL's software renderer on a surface of a given size.
// For tests (pixel probes), benchmarks and screenshots.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Color.h"

namespace engine {
class Engine;
}

namespace engine::render {

namespace sdl {
class SceneRenderer;
}

class OffscreenRenderer {
  public:
    // A surface of width x height pixels (each at least 1, at most 8192).
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False when the surface or renderer could not be made (logged).
    bool ok() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // Lays the scene out for this size and draws it. The layout is then put back for the
    // engine's own screen size, so rendering a picture changes nothing the game sees.
    void render(Engine& engine);
    // The colour of a pixel (0..1 components); transparent black outside the surface.
    ui::Color pixel(int x, int y) const;
    // 0xAARRGGBB of a pixel, 0 outside.
    std::uint32_t pixelArgb(int x, int y) const;
    // Writes the surface as a PNG file; false (logged) on failure.
    bool savePng(const std::string& path) const;

    // Renderer settings (clear colour) and statistics; null when not ok().
    sdl::SceneRenderer* scene();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_, height_;
};

// Draws the engine's scene at width x height pixels into a PNG file. Returns false (with an
// error line) when it cannot.
bool renderToPng(Engine& engine, int width, int height, const std::string& path);

}  // namespace engine::render

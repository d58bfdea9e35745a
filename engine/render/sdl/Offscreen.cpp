/*
 * Draws a scene without a window: SDL's software renderer paints into a 32-bit surface in memory,
 * whose pixels can then be read singly or written to a PNG. The constructor builds surface,
 * renderer and scene renderer in that order, each needing the one before, and the scene renderer's
 * existence is what ok() reports. A caller checks ok(), calls render() and then reads the pixels.
 */
#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/render/sdl/SdlContext.h"
#include "engine/ui/UiTree.h"

namespace engine::render {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SceneRenderer> scene;
    // Runs against the order of creation: the scene renderer frees its textures while their
    // renderer is alive, and the renderer goes before the surface it draws into.
    ~Impl() {
        scene.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// A failed step is logged and leaves the scene null, so the object still exists but ok() is false.
// Sizes are clamped, so a width of 0 becomes 1.
OffscreenRenderer::OffscreenRenderer(int width, int height)
    : impl_(std::make_unique<Impl>()),
      width_(std::clamp(width, 1, 8192)),
      height_(std::clamp(height, 1, 8192)) {
    impl_->surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        log::error(std::string("offscreen surface could not be made: ") + SDL_GetError());
        return;
    }
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        log::error(std::string("software renderer could not be made: ") + SDL_GetError());
        return;
    }
    impl_->scene = std::make_unique<sdl::SceneRenderer>(impl_->renderer);
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::ok() const {
    return impl_->scene != nullptr;
}

sdl::SceneRenderer* OffscreenRenderer::scene() {
    return impl_->scene.get();
}

void OffscreenRenderer::render(Engine& engine) {
    if (!ok()) return;
    impl_->scene->render(engine, width_, height_);
    SDL_RenderPresent(impl_->renderer);
    // Rendering laid the scene out for the offscreen size; this lays it out again for the real
    // screen.
    ui::updateLayout(engine,
                     {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

std::uint32_t OffscreenRenderer::pixelArgb(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    SDL_LockSurface(s);
    // The pitch is in bytes and may exceed width * 4, so the row is found by bytes before x counts
    // pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    const std::uint32_t v = row[x];
    SDL_UnlockSurface(s);
    return v;
}

ui::Color OffscreenRenderer::pixel(int x, int y) const {
    const std::uint32_t v = pixelArgb(x, y);
    return ui::Color::rgba8((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, (v >> 24) & 0xFF);
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    SDL_Surface* s = impl_->surface;
    if (!s) return false;
    SDL_LockSurface(s);
    std::string error;
    const bool ok = writePngArgb(path, s->w, s->h, static_cast<const std::uint32_t*>(s->pixels),
                                 static_cast<std::size_t>(s->pitch), error);
    SDL_UnlockSurface(s);
    if (!ok) log::error("PNG could not be written to " + path + ": " + error);
    return ok;
}

bool renderToPng(Engine& engine, int width, int height, const std::string& path) {
    OffscreenRenderer r(width, height);
    if (!r.ok()) return false;
    r.render(engine);
    return r.savePng(path);
}

}  // namespace engine::render

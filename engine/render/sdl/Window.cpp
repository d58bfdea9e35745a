/*
 * Opens an SDL window with a renderer, passes its events to an Engine and shows the engine's
 * frames. run attaches a hook for the Render phase and then loops: pumpEvents handles the queued
 * events, engine.step advances the game, and a delay holds the target frame rate. The window's
 * state lives in a shared Impl that the hook reaches only through a weak pointer, so a hook that
 * outlives the window does nothing.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/sdl/InputTranslator.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/render/sdl/SdlContext.h"
#include "engine/ui/EventSystem.h"

namespace engine::render {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Set only when window and renderer both exist; ok() and draw() take null to mean the window
    // is unusable.
    std::unique_ptr<sdl::SceneRenderer> scene;
    sdl::InputTranslator input;
    Engine* attached = nullptr;
    bool onlyChanges = true;
    bool paused = false;
    bool textInput = false;

    ~Impl() {
        // Taken down in the reverse order of creation: the scene was built on the renderer, and
        // the renderer on the window.
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }

    // The size in output pixels, which can exceed the window size on a high-DPI display; 0 x 0
    // without a renderer.
    Vec2 drawable() const {
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    void refreshSize() {
        if (!window) return;
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window, &pw, &ph);
        const Vec2 d = drawable();
        // The translator gets both sizes, since they can differ: a window 800 units wide may have
        // 1600 output pixels.
        input.setSizes({static_cast<float>(pw), static_cast<float>(ph)}, d);
        // An empty output size is not passed on, so Screen keeps its last usable size.
        if (d.x > 0 && d.y > 0) Screen::setSize(static_cast<int>(d.x), static_cast<int>(d.y));
    }

    // Draws and presents; in a frame where nothing visible changed (and `always` is not
    // set), neither: the window keeps showing the last frame.
    void draw(Engine& engine, bool always) {
        if (!scene) return;
        const Vec2 d = drawable();
        const int w = static_cast<int>(d.x), h = static_cast<int>(d.y);
        if (always || !onlyChanges)
            scene->render(engine, w, h);
        else if (!scene->renderIfChanged(engine, w, h))
            return;
        SDL_RenderPresent(renderer);
    }
};

namespace {
void applyNeverSleep(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
}  // namespace

// Each failure returns early and leaves the scene null, so the object still exists and ok()
// reports false.
Window::Window(WindowSettings settings) : impl_(std::make_shared<Impl>()) {
    if (!sdl::ensureVideo()) return;
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    impl_->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!impl_->window) {
        log::error(std::string("window could not be made: ") + SDL_GetError());
        return;
    }
    if (!settings.software)
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
    // Reached both when software drawing was asked for and when no accelerated renderer could be
    // made.
    if (!impl_->renderer)
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) {
        log::error(std::string("renderer could not be made: ") + SDL_GetError());
        return;
    }
    impl_->scene = std::make_unique<sdl::SceneRenderer>(impl_->renderer);
    impl_->onlyChanges = settings.drawOnlyChanges;
    // Gives Screen and the input translator their sizes before the first frame, without waiting
    // for a resize event.
    impl_->refreshSize();
    // Text input (and a phone's on-screen keyboard) only while an input field has the focus.
    SDL_StopTextInput();
    Screen::onNeverSleepChanged = applyNeverSleep;
    applyNeverSleep(Screen::neverSleep());
}

Window::~Window() {
    Screen::onNeverSleepChanged = nullptr;
}

bool Window::ok() const {
    return impl_->scene != nullptr;
}

Vec2 Window::drawableSize() const {
    return impl_->drawable();
}

sdl::SceneRenderer* Window::scene() {
    return impl_->scene.get();
}

void Window::attach(Engine& engine) {
    // Attaching the same engine again must not add a second hook, which would draw each frame
    // twice.
    if (impl_->attached == &engine) return;
    impl_->attached = &engine;
    // A shared pointer in the hook would keep the SDL window open for as long as the engine holds
    // the hook.
    std::weak_ptr<Impl> weak = impl_;
    Engine* e = &engine;
    engine.addPhaseHook(Phase::Render, [weak, e] {
        if (auto impl = weak.lock()) impl->draw(*e, false);
    });
}

// Draws even when nothing visible changed, unlike the Render hook.
void Window::present(Engine& engine) {
    impl_->draw(engine, true);
}

bool Window::pumpEvents(Engine& engine) {
    auto* events = engine.findService<ui::EventSystem>();
    // Text input follows the focused field and is switched only when that changes, not on every
    // call.
    const bool wantText = events && events->focusedField();
    if (wantText != impl_->textInput) {
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        impl_->textInput = wantText;
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The window's pixels were lost (uncovered, restored, a lost device): draw again.
        if ((ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            ev.window.event == SDL_WINDOWEVENT_RESTORED)) ||
            ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET) {
            if (impl_->scene) impl_->scene->invalidate();
        }
        // A quit request does not end the loop: the rest of the queue is still handled, and the
        // return value reports the request.
        switch (impl_->input.translate(ev, engine)) {
            case sdl::InputTranslator::Outcome::Quit:
                engine.requestQuit();
                break;
            case sdl::InputTranslator::Outcome::Resized:
                impl_->refreshSize();
                break;
            case sdl::InputTranslator::Outcome::Paused:
                // The flag lets through only real changes, so repeated pause or resume events
                // reach the engine once.
                if (!impl_->paused) engine.setApplicationPaused(true);
                impl_->paused = true;
                break;
            case sdl::InputTranslator::Outcome::Resumed:
                if (impl_->paused) engine.setApplicationPaused(false);
                impl_->paused = false;
                break;
            default:
                break;
        }
    }
    return !engine.quitRequested();
}

void Window::run(Engine& engine) {
    attach(engine);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    while (pumpEvents(engine)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Caps the step after a stall, such as a dragged window or a breakpoint: 3 seconds away
        // advance the game by 0.25 seconds.
        const double dt =
            std::min(0.25, static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        engine.step(dt);
        // At a target of 60 the frame lasts 16.67 ms; after 5 ms of work the delay is 11 ms, with
        // the fraction cut off. The lower bound of 1 keeps a zero or negative rate out of the
        // division.
        const double frame = 1.0 / std::max(1, Screen::targetFrameRate());
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
        if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
    }
}

}  // namespace engine::render

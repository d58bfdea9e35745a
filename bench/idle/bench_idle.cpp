// CPU of an idle screen in a real window: the home screen ("StartNew") and the classic level
// (the demo game, its clock running, after its opening messages) left alone, drawn every frame
// against drawn only when something visible changed. Needs a display (scripts/bench runs it under
// Xvfb); prints the share of one core the game process used over the measured seconds, after a
// warm-up.
//   bench_idle [--seconds S]   (other arguments are ignored)
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/support/TempDir.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the screen in a window for warm-up + `seconds`; the CPU share over the last `seconds`,
// negative when no window could be opened.
double idleShare(bool classic, bool onlyChanges, double seconds, int& framesDrawn) {
    engine::Engine engine;
    game::registerScenes();
    engine::render::WindowSettings settings;
    settings.drawOnlyChanges = onlyChanges;
    engine::render::Window window(settings);
    if (!window.ok()) return -1;
    const bool started =
        classic ? game::scenes::startDemoClassicGame(true) : engine.loadScene("StartNew");
    if (!started) return -1;
    // The classic level opens with two messages sliding in and out over its first seconds.
    const double warmUp = classic ? 6.0 : 2.0;
    const double begin = wallSeconds();
    double cpuAt = 0, wallAt = 0, share = 0;
    int drawnAtStart = 0;
    framesDrawn = 0;
    engine.addPhaseHook(engine::Phase::Render, [&] {
        if (auto* s = window.scene(); s && s->lastFrame().drawn) ++framesDrawn;
        const double now = wallSeconds();
        if (wallAt == 0 && now - begin >= warmUp) {
            wallAt = now;
            cpuAt = cpuSeconds();
            drawnAtStart = framesDrawn;
        } else if (wallAt > 0 && now - wallAt >= seconds) {
            share = (cpuSeconds() - cpuAt) / (now - wallAt);
            framesDrawn -= drawnAtStart;
            engine.requestQuit();
        }
    });
    window.run(engine);
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 4;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(0.5, std::atof(argv[i + 1]));
    test::TempDir data("lexitorn-idle");
    engine::KeyValueStore::setShared(engine::KeyValueStore::open(data.path() / "prefs.sqlite"));
    int status = 0;
    std::printf("idle screens in a window, %.1f s each after a warm-up (share of one core)\n",
                seconds);
    for (const bool classic : {false, true}) {
        const char* name = classic ? "classic level" : "home screen";
        int everyDrawn = 0, changedDrawn = 0;
        const double every = idleShare(classic, false, seconds, everyDrawn);
        const double changed = idleShare(classic, true, seconds, changedDrawn);
        if (every < 0 || changed < 0) {
            std::printf("  %s: no window could be opened (no display?), skipped\n", name);
            status = 1;
            continue;
        }
        std::printf(
            "  %-13s drawn every frame %5.1f %% (%d frames), only on change %5.1f %% (%d "
            "frames)\n",
            name, 100 * every, everyDrawn, 100 * changed, changedDrawn);
        std::printf(
            "pair: idle %s CPU %.1f %% of a core vs %.1f %% drawn every frame = %.2fx "
            "(goal <= 5 %% of a core)\n",
            name, 100 * changed, 100 * every, changed / every);
    }
    engine::KeyValueStore::setShared(nullptr);
    return status;
}

// Cost of one offscreen frame of the classic level ("ClassicGame", the built-in demo game) at
// 632 x 1366 pixels, the phone size screenshots are taken at, with every texture cached. The
// game's stored state goes to a temporary folder, not the player's data folder.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/support/TempDir.h"

namespace {

void BM_RenderClassicGameFrame(benchmark::State& state) {
    constexpr int w = 632, h = 1366;
    test::TempDir data("lexitorn-bench");
    // Closed after the engine has gone (its scenes may still write), before the folder goes.
    struct StoreIn {
        explicit StoreIn(const std::filesystem::path& dir) {
            engine::KeyValueStore::setShared(engine::KeyValueStore::open(dir / "prefs.sqlite"));
        }
        ~StoreIn() { engine::KeyValueStore::setShared(nullptr); }
    } store(data.path());
    engine::Engine engine;
    game::registerScenes();
    engine::Screen::setSize(w, h);
    if (!game::scenes::startDemoClassicGame(true)) {
        state.SkipWithError("the demo game could not be started");
        return;
    }
    engine.advance(2);
    engine::render::OffscreenRenderer r(w, h);
    if (!r.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    r.render(engine);  // fills the caches
    for (auto _ : state) r.render(engine);
    state.counters["graphics"] = r.scene()->lastFrame().graphics;
    state.counters["scaled_copies"] = r.scene()->lastFrame().scaledCopies;
    state.counters["rasterised"] =
        r.scene()->lastFrame().spritesRasterised + r.scene()->lastFrame().textsRasterised;
}
BENCHMARK(BM_RenderClassicGameFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

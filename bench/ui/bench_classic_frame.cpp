// Cost of one offscreen frame of the classic level ("ClassicGame", the built-in demo game) at
// 632 x 1366 pixels, the phone size screenshots are taken at, with every texture cached, and
// its peer: bare SDL replaying the very SDL calls that frame made (recorded from the renderer),
// on the same software renderer and textures. The game's stored state goes to a temporary
// folder, not the player's data folder.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 632, kHeight = 1366;

// The demo classic game running two seconds in, its state in a temporary folder.
class ClassicScene {
  public:
    ClassicScene() : data_("lexitorn-bench"), store_(data_.path()) {
        game::registerScenes();
        engine::Screen::setSize(kWidth, kHeight);
        ok_ = game::scenes::startDemoClassicGame(true);
        if (ok_) engine_.advance(2);
    }
    bool ok() const { return ok_; }
    engine::Engine& engine() { return engine_; }

  private:
    // Closed after the engine has gone (its scenes may still write), before the folder goes.
    struct StoreIn {
        explicit StoreIn(const std::filesystem::path& dir) {
            engine::KeyValueStore::setShared(engine::KeyValueStore::open(dir / "prefs.sqlite"));
        }
        ~StoreIn() { engine::KeyValueStore::setShared(nullptr); }
    };
    test::TempDir data_;
    StoreIn store_;
    engine::Engine engine_;
    bool ok_ = false;
};

void BM_RenderClassicGameFrame(benchmark::State& state) {
    ClassicScene scene;
    if (!scene.ok()) {
        state.SkipWithError("the demo game could not be started");
        return;
    }
    engine::render::OffscreenRenderer r(kWidth, kHeight);
    if (!r.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    r.render(scene.engine());  // fills the caches
    for (auto _ : state) r.render(scene.engine());
    state.counters["graphics"] = r.scene()->lastFrame().graphics;
    state.counters["scaled_copies"] = r.scene()->lastFrame().scaledCopies;
    state.counters["rasterised"] =
        r.scene()->lastFrame().spritesRasterised + r.scene()->lastFrame().textsRasterised;
}
BENCHMARK(BM_RenderClassicGameFrame)->Unit(benchmark::kMillisecond);

// The recorded calls of one frame, made again with plain SDL.
void replay(SDL_Renderer* r, const std::vector<engine::render::sdl::DrawCall>& calls) {
    using Kind = engine::render::sdl::DrawCall::Kind;
    for (const auto& c : calls) {
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(r);
                break;
            case Kind::Clip:
                SDL_RenderSetClipRect(r, c.unclipped ? nullptr : &c.dst);
                break;
            case Kind::Fill:
                SDL_SetRenderDrawBlendMode(
                    r, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(r, &c.dst);
                break;
            case Kind::Copy:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_RenderCopy(r, c.texture, &c.src, &c.dst);
                break;
            case Kind::CopyEx:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_RenderCopyExF(r, c.texture, &c.src, &c.dstF, c.angle, &c.centre, c.flip);
                break;
            case Kind::Geometry:
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_RenderGeometry(r, c.texture, c.vertices.data(),
                                   static_cast<int>(c.vertices.size()), c.indices.data(),
                                   static_cast<int>(c.indices.size()));
                break;
        }
    }
    SDL_RenderPresent(r);
}

void BM_ReplayClassicGameFrameSdl(benchmark::State& state) {
    ClassicScene scene;
    if (!scene.ok()) {
        state.SkipWithError("the demo game could not be started");
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    std::vector<engine::render::sdl::DrawCall> calls;
    {
        engine::render::sdl::SceneRenderer scenes(renderer);
        scenes.render(scene.engine(), kWidth, kHeight);  // fills the caches
        scenes.recordCalls(&calls);
        scenes.render(scene.engine(), kWidth, kHeight);
        scenes.recordCalls(nullptr);
        for (auto _ : state) replay(renderer, calls);
        state.counters["calls"] = static_cast<double>(calls.size());
    }  // the textures go with the scene renderer, before their SDL renderer
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_ReplayClassicGameFrameSdl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

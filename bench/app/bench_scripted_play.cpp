// Cost of scripted-play commands on the demo classic level (632 x 1366 screen): one second
// of game time (30 frames), the whole object tree, a tag lookup, the shared state, and a
// rack-key tap (two frames and the covered check). A scripted whole game is a few thousand
// such commands, so each should stay well under a millisecond.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "apps/lexitorn/StateDump.h"
#include "engine/headless/Driver.h"
#include "engine/headless/ScriptInterpreter.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"

namespace {

using engine::headless::ScriptInterpreter;

// The demo level in place, its stored state in a folder of its own.
struct Level {
    std::filesystem::path dir;
    engine::headless::Driver driver{632, 1366};
    ScriptInterpreter script{driver};

    Level() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lexi-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(dir / "prefs.sqlite"));
        game::registerScenes();
        script.addCommand("state", [](const ScriptInterpreter::Args&, std::string_view) {
            return lexitorn::sharedStateJson();
        });
        game::scenes::startDemoClassicGame(false);
        script.execute("wait-scene ClassicGameUntimed 5");
    }
    ~Level() {
        engine::KeyValueStore::setShared(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void run(benchmark::State& state, const char* command) {
    Level level;
    for (auto _ : state) benchmark::DoNotOptimize(level.script.execute(command));
}

void BM_OneSecondOfGame(benchmark::State& state) {
    run(state, "frames 30");
}
void BM_Tree(benchmark::State& state) {
    run(state, "tree");
}
void BM_FindTag(benchmark::State& state) {
    run(state, "find tag:tg_cltouchletter:5");
}
void BM_State(benchmark::State& state) {
    run(state, "state");
}
void BM_TapMixButton(benchmark::State& state) {
    run(state, "tap MixButton");
}

BENCHMARK(BM_OneSecondOfGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_State)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapMixButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of one frame of a scene of N objects, each with one script that does nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Idle : engine::Component {
    void update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameWithIdleScripts(benchmark::State& state) {
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    engine::Object* root = e.createObject("root");
    for (int i = 0; i < n; ++i) {
        // A shallow tree like a screen: rows of ten under a few panels.
        engine::Object* parent = root->childCount() > 0 && i % 10 != 0
                                     ? root->child(root->childCount() - 1)
                                     : e.createObject("row", root);
        e.createObject("cell", parent)->addComponent<Idle>();
    }
    e.step(0.0);
    for (auto _ : state) e.step(1.0 / 30);
    state.counters["seconds_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleScripts)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

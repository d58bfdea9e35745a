// Cost of the tween system per frame: many concurrent position tweens, many sequences of two
// moves, and a steady stream of new tweens. One iteration is one engine frame (1/30 s);
// `per_tween` is the time of that frame divided by the number of running tweens / sequences.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace {

using namespace engine;
using namespace engine::tween;

constexpr double kFrame = 1.0 / 30;
// Long enough that nothing ends while the benchmark runs.
constexpr double kForever = 1e9;

void perTween(benchmark::State& state, double count) {
    state.counters["per_tween"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Objects in rows under a few panels, like a screen.
std::vector<Object*> makeObjects(Engine& e, int n) {
    std::vector<Object*> out;
    out.reserve(static_cast<std::size_t>(n));
    Object* root = e.createObject("canvas");
    Object* row = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) row = e.createObject("row", root);
        out.push_back(e.createObject("item", row));
    }
    return out;
}

void BM_LocalMoveTweens(benchmark::State& state) {
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (Object* o : makeObjects(e, n)) localMoveTo(o, {100, 200, 0}, kForever).ease(Ease::OutQuad);
    e.step(0);
    for (auto _ : state) e.step(kFrame);
    perTween(state, n);
}
BENCHMARK(BM_LocalMoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WorldMoveTweens(benchmark::State& state) {
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (Object* o : makeObjects(e, n)) moveTo(o, {100, 200, 0}, kForever).ease(Ease::InOutSine);
    e.step(0);
    for (auto _ : state) e.step(kFrame);
    perTween(state, n);
}
BENCHMARK(BM_WorldMoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The star flight: a sequence of two world moves with an easing on the whole sequence.
void BM_SequencesOfTwoMoves(benchmark::State& state) {
    Engine e;
    const int n = static_cast<int>(state.range(0));
    for (Object* o : makeObjects(e, n))
        sequence(moveTo(o, {10, 20, 0}, kForever), moveTo(o, {0, 0, 0}, kForever))
            .ease(Ease::InFlash);
    e.step(0);
    for (auto _ : state) e.step(kFrame);
    perTween(state, n);
}
BENCHMARK(BM_SequencesOfTwoMoves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The engine frame alone, to subtract from the figures above.
void BM_EmptyFrame(benchmark::State& state) {
    Engine e;
    makeObjects(e, static_cast<int>(state.range(0)));
    initialize();
    e.step(0);
    for (auto _ : state) e.step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 new tweens every frame, each running 0.2 s (6 frames): about 6,000 running at once,
// with a sixth of them created and a sixth ending and freed in every frame.
void BM_ThousandNewTweensPerFrame(benchmark::State& state) {
    Engine e;
    const int perFrame = static_cast<int>(state.range(0));
    const std::vector<Object*> objects = makeObjects(e, perFrame * 8);
    std::size_t next = 0;
    int completions = 0;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            Object* o = objects[next];
            next = (next + 1) % objects.size();
            scaleTo(o, 1.5f, 0.2).onComplete([&completions] { ++completions; });
        }
        e.step(kFrame);
    }
    benchmark::DoNotOptimize(completions);
    state.counters["running"] = static_cast<double>(activeTweenCount());
    perTween(state, perFrame);
}
BENCHMARK(BM_ThousandNewTweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of the tween system per frame: many concurrent position tweens, many sequences of two
// moves, and a steady stream of new tweens. One iteration is one engine frame (1/30 s);
// `per_tween` is the time of that frame divided by the number of running tweens / sequences.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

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

// ---------------------------------------------------------------- float tweens and their peer

// 10,000 `to()` tweens of a float, out-quad, stepped at 1/30 s by the engine. Each drives a
// float of its own (kept beside the objects, so the frame has no component updates to run).
void BM_FloatTweens(benchmark::State& state) {
    Engine e;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> gauges(static_cast<std::size_t>(n), 0.0f);
    std::size_t i = 0;
    for (Object* o : makeObjects(e, n)) {
        float* g = &gauges[i++];
        to(
            o->ref(), [g](Object&) { return *g; }, [g](Object&, float v) { *g = v; }, 100.0f,
            kForever)
            .ease(Ease::OutQuad);
    }
    e.step(0);
    for (auto _ : state) e.step(kFrame);
    benchmark::DoNotOptimize(gauges.data());
    perTween(state, n);
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The peer: a header-only style single-value tween in the shape of the common tweening
// libraries (a list of points, each with its duration and a type-erased easing, progress kept
// as a fraction, step callbacks that receive the new value), stepped by milliseconds.
namespace peer {

template <class T>
class tween {
  public:
    using easing = std::function<T(float, T, T)>;
    static tween from(T start) {
        tween t;
        t.points_.push_back({start, 0, {}});
        return t;
    }
    tween& to(T end) {
        points_.push_back({end, 0, {}});
        return *this;
    }
    tween& during(std::uint32_t ms) {
        points_.back().duration = ms;
        total_ += ms;
        return *this;
    }
    tween& via(easing e) {
        points_.back().ease = std::move(e);
        return *this;
    }
    tween& onStep(std::function<bool(tween&, T)> f) {
        callbacks_.push_back(std::move(f));
        return *this;
    }
    // Advances by `ms` milliseconds and returns the value there.
    T step(std::int32_t ms) {
        progress_ += static_cast<float>(ms) / static_cast<float>(total_);
        if (progress_ > 1) progress_ = 1;
        return render();
    }

  private:
    struct point {
        T value;
        std::uint32_t duration;
        easing ease;
    };
    T render() {
        // Which segment the progress falls in, and the progress within it.
        const float at = progress_ * static_cast<float>(total_);
        float begin = 0;
        std::size_t i = 1;
        for (; i + 1 < points_.size(); ++i) {
            if (at < begin + static_cast<float>(points_[i].duration)) break;
            begin += static_cast<float>(points_[i].duration);
        }
        const point& p = points_[i];
        const float local = p.duration ? (at - begin) / static_cast<float>(p.duration) : 1.0f;
        current_ = p.ease(local, points_[i - 1].value, p.value);
        for (std::size_t k = 0; k < callbacks_.size();)
            if (callbacks_[k](*this, current_))
                callbacks_.erase(callbacks_.begin() + static_cast<std::ptrdiff_t>(k));
            else
                ++k;
        return current_;
    }
    std::vector<point> points_;
    std::vector<std::function<bool(tween&, T)>> callbacks_;
    std::uint32_t total_ = 0;
    float progress_ = 0;
    T current_{};
};

struct quadraticOut {
    template <class T>
    T operator()(float p, T b, T c) const {
        return (c - b) * (-p * (p - 2)) + b;
    }
};

}  // namespace peer

// The same 10,000 float tweens in the peer, each writing the value of its own gauge.
void BM_FloatTweensPeer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> gauges(static_cast<std::size_t>(n), 0.0f);
    std::vector<peer::tween<float>> tweens;
    tweens.reserve(gauges.size());
    for (float& g : gauges)
        tweens.push_back(peer::tween<float>::from(0.0f)
                             .to(100.0f)
                             .during(1000000000u)
                             .via(peer::quadraticOut{})
                             .onStep([&g](peer::tween<float>&, float v) {
                                 g = v;
                                 return false;
                             }));
    constexpr auto kFrameMs = static_cast<std::int32_t>(1000 * kFrame);
    for (auto _ : state)
        for (auto& t : tweens) t.step(kFrameMs);
    benchmark::DoNotOptimize(gauges.data());
    perTween(state, n);
}
BENCHMARK(BM_FloatTweensPeer)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

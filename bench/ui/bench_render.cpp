// Cost of one offscreen frame at 506 x 1093 pixels of a screen with 300 images and 100 text
// labels: with the labels' text unchanged (texture cache hits), and with every label's text
// changing each frame (every label rasterised again).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ui/BenchColours.h"
#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/render/Offscreen.h"
#include "engine/render/sdl/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;
namespace colours = bench_colours;

// Non-owning pointers to the label components, kept so a benchmark can change their text between
// frames. They are usable only while the driver that was alive during build() still is.
struct Scene {
    std::vector<Text*> labels;
};

// Takes no engine argument, so both benchmarks construct their Driver before calling this.
Scene build() {
    Scene s;
    Object* canvas = createCanvas();
    const Sprite sprites[] = {Sprite::roundedRect({140, 140}, 0.18f, colours::tile, 0.3f),
                              Sprite::circle(140, colours::accent),
                              Sprite::star(140, colours::accent),
                              Sprite::plain({140, 140}, colours::covered)};
    // 300 tiles in a 15 x 20 grid, turned a little every seventh one.
    for (int i = 0; i < 300; ++i) {
        Object* o = createObject("tile", canvas);
        auto* img = o->addComponent<Image>();
        img->setSprite(sprites[i % 4]);
        RectTransform& rt = rectTransformOf(*o);
        rt.setSizeDelta({70, 70});
        // Column is i % 15 and row is i / 15: tile 17 lands in column 2, row 1, at (-400, 1130).
        // Columns span -560 to 560.
        rt.setAnchoredPosition({-560.0f + 80 * (i % 15), 1250.0f - 120 * (i / 15)});
        if (i % 7 == 0) o->setLocalEulerAngles({0, 0, 15});
    }
    for (int i = 0; i < 100; ++i) {
        Object* o = createObject("label", canvas);
        auto* t = o->addComponent<Text>();
        // The index makes each label's text different, so no two labels can share one rendered
        // text.
        t->setText("Label " + std::to_string(i));
        t->setFontSize(48);
        t->setColor(colours::tile);
        RectTransform& rt = rectTransformOf(*o);
        rt.setSizeDelta({300, 60});
        // Four columns by 25 rows; label 99 sits at (450, -1150).
        rt.setAnchoredPosition({-450.0f + 300 * (i % 4), 1250.0f - 100 * (i / 4)});
        s.labels.push_back(t);
    }
    return s;
}

void BM_RenderFrameUnchangedText(benchmark::State& state) {
    headless::Driver d;
    // The returned pointers are dropped because this case never touches the labels again.
    build();
    d.step();
    render::OffscreenRenderer r(506, 1093);
    r.render(d.engine());  // fills the caches
    for (auto _ : state) r.render(d.engine());
    // Describes the last frame only; 0 means no label was rasterised in it.
    state.counters["texts_rasterised"] = r.scene()->lastFrame().textsRasterised;
    state.counters["graphics"] = r.scene()->lastFrame().graphics;
}
BENCHMARK(BM_RenderFrameUnchangedText)->Unit(benchmark::kMillisecond);

void BM_RenderFrameEveryTextChanging(benchmark::State& state) {
    headless::Driver d;
    Scene s = build();
    d.step();
    render::OffscreenRenderer r(506, 1093);
    r.render(d.engine());
    // Goes into every label's text, so no string repeats from an earlier frame: label 3 reads
    // "Label 3 / 2" in the second iteration.
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        // Building the strings and calling setText are inside the timed loop, so their cost is
        // part of the result.
        for (std::size_t i = 0; i < s.labels.size(); ++i)
            s.labels[i]->setText("Label " + std::to_string(i) + " / " + std::to_string(frame));
        r.render(d.engine());
    }
    state.counters["texts_rasterised"] = r.scene()->lastFrame().textsRasterised;
    state.counters["cached_textures"] = static_cast<double>(r.scene()->lastFrame().cachedTextures);
}
BENCHMARK(BM_RenderFrameEveryTextChanging)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

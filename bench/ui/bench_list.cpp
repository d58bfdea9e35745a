// One frame of a recycling list that scrolls steadily, over 10,000 rows and over 50: the
// engine frame alone (scrolling, recycling, refilling rows) and the frame drawn offscreen at
// 632 x 1366. The list only touches the rows in view, so both counts cost the same.
// BM_ListFrameFreshRows scrolls the long list on without turning back, so every row it shows
// has labels the renderer has not drawn before.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ui/BenchColours.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/headless/Driver.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListFiller.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;
namespace colours = bench_colours;

// Rank-like rows: a panel with a place, a name and points.
class RowFiller : public ListFiller {
  public:
    explicit RowFiller(int n) : count(n) {}
    int count;
    int GetItemCount() override { return count; }
    int GetItemType(int) override { return 0; }
    Object* GetListItem(int position, int, Object* row) override {
        if (!row) {
            row = createObject("Row");
            rectTransformOf(*row).setSizeDelta({1000, 120});
            row->addComponent<Image>()->setSprite(
                Sprite::roundedRect({1000, 120}, 0.2f, colours::tile));
            for (const char* name : {"Rank", "Name", "Points"}) {
                Object* o = createObject(name, row);
                auto* t = o->addComponent<Text>();
                t->setFontSize(56);
                t->setColor(colours::glyph);
                rectTransformOf(*o).setSizeDelta({300, 100});
            }
            row->findChild("Rank")->setLocalPosition({-380, 0, 0});
            row->findChild("Points")->setLocalPosition({380, 0, 0});
        }
        row->findChild("Rank")->getComponent<Text>()->setText(std::to_string(position + 1) + ".");
        row->findChild("Name")->getComponent<Text>()->setText("player " + std::to_string(position));
        row->findChild("Points")->getComponent<Text>()->setText(std::to_string(100000 - position));
        return row;
    }
};

struct ListScene {
    explicit ListScene(int rows) : filler(rows) {
        Object* canvas = createCanvas();
        Object* viewport = createObject("List", canvas);
        rectTransformOf(*viewport).setSizeDelta({1100, 1800});
        viewport->addComponent<Image>()->setColor(colours::ground);
        list = viewport->addComponent<RecyclingListView>();
        d.step();
        list->setFiller(&filler);
        d.step();
    }
    // Scrolls on by a little more than a third of a row and back to the top after the same
    // stretch for every row count (the 50-row list's whole length), so that both lists show
    // the same rows and the renderer's text cache treats them alike.
    void scrollOn() {
        const float next = list->scrollPosition() + 47;
        list->setScrollPosition(next > kStretch ? 0 : next);
    }
    static constexpr float kStretch = 4700;
    headless::Driver d;
    RowFiller filler;
    RecyclingListView* list = nullptr;
};

void BM_ListFrame(benchmark::State& state) {
    ListScene s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.scrollOn();
        s.d.step();
    }
    state.counters["live_rows"] = s.list->liveRowCount();
    state.counters["row_objects"] = s.list->rowObjectCount();
}
BENCHMARK(BM_ListFrame)->Arg(50)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ListFrameDrawn(benchmark::State& state) {
    ListScene s(static_cast<int>(state.range(0)));
    render::OffscreenRenderer r(632, 1366);
    r.render(s.d.engine());
    for (auto _ : state) {
        s.scrollOn();
        s.d.step();
        r.render(s.d.engine());
    }
    state.counters["live_rows"] = s.list->liveRowCount();
}
BENCHMARK(BM_ListFrameDrawn)->Arg(50)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ListFrameFreshRows(benchmark::State& state) {
    ListScene s(10000);
    render::OffscreenRenderer r(632, 1366);
    r.render(s.d.engine());
    for (auto _ : state) {
        const float next = s.list->scrollPosition() + 47;
        s.list->setScrollPosition(next >= s.list->maxScroll() ? 0 : next);
        s.d.step();
        r.render(s.d.engine());
    }
}
BENCHMARK(BM_ListFrameFreshRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

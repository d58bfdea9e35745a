// The recycling list view on the headless driver: rows are made only for what is in view,
// reused as they scroll out, and always show the content of the position they stand for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/headless/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListFiller.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Rows "Row n" with a label; even and odd positions are two kinds of row, so a row must only
// come back for a position of its own kind.
class NumberFiller : public ListFiller {
  public:
    int count = 10000;
    int created = 0;
    int clicks = 0;
    int GetItemCount() override { return count; }
    int GetItemType(int position) override { return position % 2; }
    Object* GetListItem(int position, int itemType, Object* row) override {
        if (!row) {
            row = createObject(itemType == 0 ? "Even" : "Odd");
            rectTransformOf(*row).setSizeDelta({800, 120});
            row->addComponent<Image>();
            row->addComponent<Button>()->onClick().addListener([this] { ++clicks; });
            Object* label = createObject("Label", row);
            label->addComponent<Text>();
            ++created;
        }
        row->findChild("Label")->getComponent<Text>()->setText("Row " + std::to_string(position));
        return row;
    }
};

std::string labelOf(Object* row) {
    return row ? row->findChild("Label")->getComponent<Text>()->text() : "<none>";
}

class RecyclingListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Object* canvas = createCanvas();
        Object* viewport = createObject("List", canvas);
        rectTransformOf(*viewport).setSizeDelta({900, 1000});  // centred: screen y 866..1866
        viewport->addComponent<Image>();
        list = viewport->addComponent<RecyclingListView>();
        list->rowHeight = 120;
        list->spacing = 12;
        d.step();
        list->setFiller(&filler);
        d.step();
    }

    // Every live row shows its own position, in the kind of row made for it, and the rows in
    // view are all live.
    void expectRowsMatch() {
        for (int p : list->livePositions()) {
            Object* row = list->rowAt(p);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(labelOf(row), "Row " + std::to_string(p));
            EXPECT_EQ(row->name(), p % 2 == 0 ? "Even" : "Odd");
            EXPECT_TRUE(row->activeInHierarchy());
        }
        const float pitch = list->rowHeight + list->spacing;
        const int firstInView = static_cast<int>(list->scrollPosition() / pitch);
        const int lastInView =
            std::min(filler.count - 1, static_cast<int>((list->scrollPosition() + 1000) / pitch));
        for (int p = firstInView; p <= lastInView; ++p)
            EXPECT_NE(list->rowAt(p), nullptr) << "position " << p << " in view has no row";
    }

    // Rows in a 1000-unit viewport at a pitch of 132, plus two above and two below.
    static constexpr int kLiveBound = 1000 / 132 + 2 + 4;

    headless::Driver d;
    NumberFiller filler;
    RecyclingListView* list = nullptr;
};

TEST_F(RecyclingListViewTest, AFlingOverTenThousandRowsKeepsFewRowsAndTheRightContents) {
    EXPECT_EQ(list->itemCount(), 10000);
    EXPECT_LE(list->liveRowCount(), kLiveBound);
    expectRowsMatch();

    // A quick upward swipe through the event system, then the release.
    d.pointerDown(632, 1700);
    d.step();
    for (int i = 1; i <= 8; ++i) {
        d.pointerMove(632, 1700.0f - 100.0f * static_cast<float>(i));
        d.step();
    }
    EXPECT_TRUE(list->isDragging());
    const float released = list->scrollPosition();
    EXPECT_GT(released, 600);
    d.pointerUp(632, 900);
    d.step();
    EXPECT_GT(list->velocity(), 1000) << "the release keeps the swipe's speed";

    int frames = 0;
    while (list->velocity() != 0 && frames < 600) {
        d.step();
        ++frames;
        ASSERT_LE(list->liveRowCount(), kLiveBound);
    }
    EXPECT_LT(frames, 600) << "the momentum never settled";
    EXPECT_GT(list->scrollPosition(), released + 1000) << "momentum carried the list on";
    const float settled = list->scrollPosition();
    d.step(10);
    EXPECT_EQ(list->scrollPosition(), settled);
    expectRowsMatch();
    EXPECT_LE(filler.created, kLiveBound + 2) << "rows are reused, not made anew";
    EXPECT_LE(list->rowObjectCount(), kLiveBound + 2);

    // Far down the list and at its very end the rows still match their positions.
    list->setScrollPosition(7777 * 132.0f);
    d.step();
    expectRowsMatch();
    list->setScrollPosition(1e9f);
    d.step();
    // The last row's bottom at the viewport's bottom: 10,000 rows of 120 with 12 between
    // them, in a viewport of 1000.
    EXPECT_EQ(list->scrollPosition(), 10000 * (120 + 12) - 12 - 1000);
    EXPECT_NE(list->rowAt(9999), nullptr);
    EXPECT_EQ(list->rowAt(10000), nullptr);
    expectRowsMatch();
    EXPECT_LE(filler.created, kLiveBound + 2);
}

TEST_F(RecyclingListViewTest, AReloadWithFewerRowsRefillsAndPoolsTheRest) {
    list->setScrollPosition(5000 * 132.0f);
    d.step();
    expectRowsMatch();

    // Fewer rows than fit: back to the top, five live rows, the rest hidden in the pool.
    filler.count = 5;
    list->reload();
    d.step();
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(list->livePositions(), (std::vector<int>{0, 1, 2, 3, 4}));
    expectRowsMatch();
    int activeRows = 0;
    for (const auto& row : list->content()->children())
        if (row->activeSelf()) ++activeRows;
    EXPECT_EQ(activeRows, 5);

    // Still more rows than fit: the scroll position is kept where it still fits.
    filler.count = 300;
    list->reload();
    list->setScrollPosition(290 * 132.0f);
    d.step();
    filler.count = 260;
    list->reload();
    d.step();
    EXPECT_EQ(list->scrollPosition(), list->maxScroll());
    expectRowsMatch();

    // No rows at all.
    filler.count = 0;
    list->reload();
    d.step();
    EXPECT_EQ(list->liveRowCount(), 0);
    EXPECT_EQ(list->maxScroll(), 0);
}

TEST_F(RecyclingListViewTest, WheelAndSmallMovesAndWhatLiesOnTop) {
    auto wheel = [&](float x, float y, float notches) {
        InputEvent e;
        e.type = InputEvent::Type::Wheel;
        e.position = {x, y};
        e.wheel = {0, notches};
        d.engine().input().push(e);
        d.step();
    };
    wheel(632, 1366, -2);  // towards the player: on down the list
    EXPECT_EQ(list->scrollPosition(), 2 * list->wheelStep);
    wheel(632, 1366, 5);  // back past the top stops at the top
    EXPECT_EQ(list->scrollPosition(), 0);
    wheel(632, 400, -2);  // outside the list
    EXPECT_EQ(list->scrollPosition(), 0);

    // A press that moves less than the threshold is a tap, not a scroll.
    d.pointerDown(632, 1400);
    d.step();
    d.pointerMove(632, 1410);
    d.step();
    d.pointerUp(632, 1410);
    d.step();
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(list->velocity(), 0);
    EXPECT_EQ(filler.clicks, 1) << "a tap on a row clicks its button";

    // A drag that ends on the row it started on does not click it.
    Object* pressed = list->rowAt(2);
    d.pointerDown(632, 1200);
    d.step();
    for (int i = 1; i <= 3; ++i) {
        d.pointerMove(632, 1200.0f - 30.0f * static_cast<float>(i));
        d.step();
    }
    d.pointerUp(632, 1110);
    d.step();
    EXPECT_GT(list->scrollPosition(), 0);
    EXPECT_EQ(filler.clicks, 1);
    EXPECT_TRUE(pressed->getComponent<Button>()->interactable());
    list->setScrollPosition(0);
    d.step();

    // The threshold is where dragging starts: a move just below it is still a press, a move
    // of exactly the threshold drags.
    for (const float moved : {list->dragThreshold - 0.5f, list->dragThreshold}) {
        d.pointerDown(632, 1480);  // on row 4 (1394..1514) all the way
        d.step();
        d.pointerMove(632, 1480 - moved);
        d.step();
        EXPECT_EQ(list->isDragging(), moved == list->dragThreshold) << moved;
        d.pointerUp(632, 1480 - moved);
        d.step();
    }
    EXPECT_EQ(filler.clicks, 2) << "only the press below the threshold clicks";
    list->setScrollPosition(0);
    d.step();

    // A panel drawn over the list takes the press and the wheel.
    Object* cover = createObject("Cover", list->object().parent());
    rectTransformOf(*cover).setSizeDelta({1265, 2732});
    cover->addComponent<Image>();
    d.step();
    wheel(632, 1366, -2);
    d.pointerDown(632, 1700);
    d.step();
    for (int i = 1; i <= 4; ++i) {
        d.pointerMove(632, 1700.0f - 100.0f * static_cast<float>(i));
        d.step();
    }
    d.pointerUp(632, 1300);
    d.step();
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_FALSE(list->isDragging());
}

TEST_F(RecyclingListViewTest, AFillerThatIsGoneIsNotCalled) {
    // A filler that is a component of a scene object is dropped when that object goes.
    struct ComponentFiller : Component, NumberFiller {};
    Object* holder = createObject("Filler");
    auto* f = holder->addComponent<ComponentFiller>();
    f->count = 50;
    list->setFiller(f);
    d.step();
    EXPECT_EQ(list->itemCount(), 50);
    d.engine().destroy(holder);
    list->reload();
    d.step();
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_EQ(list->liveRowCount(), 0);
    list->setFiller(nullptr);
}

}  // namespace

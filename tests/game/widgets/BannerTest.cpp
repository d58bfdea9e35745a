/*
 * Checks how banners, the wait panel and the popup move, fade and go away as the test driver
 * advances time. A test creates its widget on the scene object, starts it, then advances the clock
 * in steps chosen to land just before and just after an expected change. Where a widget removes
 * itself, the test takes a ref() beforehand and asks that handle whether the object lives, since
 * the raw pointer is no longer usable after removal.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/widgets/popupScreenController.h"
#include "game/widgets/topinfoController.h"
#include "game/widgets/waitTimerController.h"

namespace game::testing {
namespace {

using engine::Object;

class BannerTest : public WidgetTest {};

TEST_F(BannerTest, SlidesDownStaysAndRemovesItselfAfterOnePlusDelayPlusOneSeconds) {
    struct Case {
        int delay;
    };
    // The lifetime is one second down, the delay, and one second up: 2 s for delay 0 and 4 s for
    // delay 2.
    for (Case c : {Case{0}, Case{2}}) {
        SCOPED_TRACE(c.delay);
        topinfoController* b = createBanner(sceneObject(), true);
        ASSERT_NE(b, nullptr);
        auto ref = b->object().ref();
        b->setHeader("Great!", 70);
        b->setMessage("Target Word +10", 56);
        EXPECT_EQ(b->headerObj->text(), "Great!");
        EXPECT_EQ(b->txtObj->text(), "Target Word +10");
        EXPECT_EQ(b->txtObj->fontSize(), 56);
        b->show(c.delay);
        EXPECT_EQ(b->object().localPosition(), engine::Vec3(0, 2000, 0));
        d().advance(0.5);
        // At half time in-sine has covered 1 - cos(45°), about 0.29 of the 1000 units, which puts
        // y near 1707.
        const float halfway = b->object().localPosition().y;
        // In-sine starts slowly: after half the time less than half the way is done.
        EXPECT_GT(halfway, 1500.0f);
        EXPECT_LT(halfway, 2000.0f);
        d().advance(0.5);
        EXPECT_FLOAT_EQ(b->object().localPosition().y, 1000.0f);
        if (c.delay > 0) {
            d().advance(c.delay - 0.1);
            EXPECT_FLOAT_EQ(b->object().localPosition().y, 1000.0f);
            d().advance(0.1);
        }
        d().advance(0.5);
        EXPECT_GT(b->object().localPosition().y, 1000.0f);
        // This makes 0.95 s of the way back, so the banner must still exist; the last 0.05 s
        // completes the second and removes it.
        d().advance(0.45);
        EXPECT_TRUE(ref.alive());
        d().advance(0.05);
        EXPECT_FALSE(ref.alive());
    }
}

TEST_F(BannerTest, ButtonTellsTheCallbackAndKeepsTheBanner) {
    createSoundManager();
    topinfoController* b = createBanner(sceneObject(), false);
    EXPECT_FALSE(b->h);  // a banner without header
    // With no header to write to, this call must simply leave the banner working for the steps
    // below.
    b->setHeader("ignored", 50);
    int calls = 0;
    b->showButton("Join", [&] { ++calls; });
    b->showPersistent();
    d().advance(1.0);
    EXPECT_FLOAT_EQ(b->object().localPosition().y, 1000.0f);
    Object* button = b->object().findChild("Button");
    ASSERT_TRUE(button->activeInHierarchy());
    EXPECT_EQ(labelText(button, "Text"), "Join");
    tapOn(button);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(plays("buttonClick"), 1);
    // Neither the press nor elapsed time sends a persistent banner away; only back() below does.
    d().advance(10);
    EXPECT_FLOAT_EQ(b->object().localPosition().y, 1000.0f);
    auto ref = b->object().ref();
    b->back();  // delay 2 by default
    // The wait of 2 s plus the slide of 1 s ends at 3 s, so 2.9 s is just short of the removal.
    d().advance(2.9);
    EXPECT_TRUE(ref.alive());
    d().advance(0.1);
    EXPECT_FALSE(ref.alive());
}

TEST_F(BannerTest, WaitPanelSlidesToItsPlace) {
    waitTimerController* w = createWaitPanel(sceneObject(), "Please wait");
    d().advance(2);
    EXPECT_FLOAT_EQ(w->object().localPosition().y, 2000.0f);  // nothing on start
    w->show();
    d().advance(1.0);
    EXPECT_FLOAT_EQ(w->object().localPosition().y, 600.0f);
}

TEST_F(BannerTest, PopupFadesOutAndRemovesItself) {
    createSoundManager();
    popupScreenController* p = createPopup(sceneObject(), "Title", "Body");
    auto ref = p->object().ref();
    auto* image = p->getComponent<engine::ui::Image>();
    d().step();
    tapOn(p->object().findChild("btnExit"));
    EXPECT_EQ(plays("buttonClick"), 1);
    EXPECT_GT(image->color().a, 0.5f);  // in-expo: hardly faded at first
    // The banner-style bracket again: still there after 0.1 s, gone after 0.2 s.
    d().advance(0.1);
    EXPECT_TRUE(ref.alive());
    d().advance(0.1);
    EXPECT_FALSE(ref.alive());
}

}  // namespace
}  // namespace game::testing

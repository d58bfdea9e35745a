// The top bar, the hint counter, the spinner, the pulsing next button and the small hooks,
// played frame by frame on the headless driver.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/widgets/Extensions.h"
#include "game/widgets/SceneHooks.h"
#include "game/widgets/hintButtonController.h"
#include "game/widgets/nextBtnController.h"
#include "game/widgets/spinnerController.h"
#include "game/widgets/zeminbarscaler.h"
#include "tests/game/widgets/WidgetFixture.h"

namespace game::testing {
namespace {

using SmallWidgets = WidgetTest;

// Takes the parent first, the other way round from createObject, so nested set-ups read from the
// outside in.
engine::Object* child(engine::Object* parent, const char* name) {
    return engine::createObject(name, parent);
}

TEST_F(SmallWidgets, TopBarWidensByTheStretchAndKeepsItsPiecesInProportion) {
    struct Case {
        float newxscale, bar;
    };
    // All three stretches must give a bar 1.1 wide, so the width does not follow newxscale within
    // 1.0 to 1.1. The pieces are children of the bar and inherit its width, so their own x scale
    // is divided by it: 1.1 / 1.1 = 1. The bar's height stays at 1, which is why the pieces carry
    // the whole 1.1 in y.
    for (const Case c : {Case{1.0f, 1.1f}, Case{1.05f, 1.1f}, Case{1.1f, 1.1f}}) {
        Globals.newxscale = c.newxscale;
        auto* bar = child(sceneObject(), "Bar");
        bar->addComponent<engine::ui::Image>();
        auto* cup = child(bar, "kupa");
        auto* text = child(bar, "timetext");
        auto* s = bar->addComponent<zeminbarscaler>();
        s->kupa = cup->ref();
        s->timetext = text->ref();
        d().step();
        EXPECT_FLOAT_EQ(bar->localScale().x, c.bar) << c.newxscale;
        EXPECT_FLOAT_EQ(bar->localScale().y, 1.0f);
        EXPECT_FLOAT_EQ(cup->localScale().x, 1.1f / c.bar);
        EXPECT_FLOAT_EQ(text->localScale().y, 1.1f);
        eng().destroy(bar);
        d().step();
    }
}

TEST_F(SmallWidgets, TopBarPulseIsATriangleBetweenWhiteAndPurple) {
    struct Case {
        double t;
        float r, g, b;
    };
    // One full swing takes two seconds: white at 0, purple at 1, white again at 2, and t = 3
    // repeats t = 1. Halfway, at 0.5, each channel is the mean of both ends: (1 + 0.32) / 2 =
    // 0.66, (1 + 0.04) / 2 = 0.52 and (1 + 0.4) / 2 = 0.7.
    for (const Case c : {Case{0, 1, 1, 1}, Case{1, 0.32f, 0.04f, 0.4f}, Case{2, 1, 1, 1},
                         Case{0.5, 0.66f, 0.52f, 0.7f}, Case{3, 0.32f, 0.04f, 0.4f}}) {
        const auto col = zeminbarscaler::pulseColor(c.t);
        EXPECT_NEAR(col.r, c.r, 1e-5) << c.t;
        EXPECT_NEAR(col.g, c.g, 1e-5) << c.t;
        EXPECT_NEAR(col.b, c.b, 1e-5) << c.t;
    }

    auto* bar = child(sceneObject(), "Bar");
    auto* image = bar->addComponent<engine::ui::Image>();
    bar->addComponent<zeminbarscaler>();
    d().step(3);
    EXPECT_FLOAT_EQ(image->color().g, 1.0f) << "no pulse until asked for";
    // The switch is static, so it belongs to the class and not to this bar. It has to be turned
    // off again below, or it would stay on for bars made later in the same process.
    zeminbarscaler::colorTween = true;
    d().step();
    // The expected colour is worked out from the engine clock after the step, so the bar must have
    // used the time of that same frame.
    const auto expected = zeminbarscaler::pulseColor(eng().time());
    EXPECT_FLOAT_EQ(image->color().g, expected.g);
    zeminbarscaler::colorTween = false;
    const auto kept = image->color();
    d().step(5);
    EXPECT_FLOAT_EQ(image->color().r, kept.r) << "the colour stays where the pulse left it";
}

TEST_F(SmallWidgets, SetTransparencyKeepsTheColour) {
    auto* o = child(sceneObject(), "Img");
    auto* image = o->addComponent<engine::ui::Image>();
    image->setColor({0.2f, 0.4f, 0.6f, 1});
    Extensions::SetTransparency(image, 0.25f);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_FLOAT_EQ(image->color().g, 0.4f);
    Extensions::SetTransparency(nullptr, 0.5f);  // nothing to do, nothing breaks
}

// locksAtMax tells whether spending the last hint in this mode disables the button and hides its
// badge.
struct HintButtonCase {
    Globals::GAMEMODES mode;
    bool locksAtMax;
};

TEST_F(SmallWidgets, HintCounterCountsDownAndLocksOnlyTheContestButton) {
    createSoundManager();
    for (const auto c : {HintButtonCase{Globals::GAMEMODES::MULTI, true},
                         HintButtonCase{Globals::GAMEMODES::SOLO, false},
                         HintButtonCase{Globals::GAMEMODES::LEARNER, false}}) {
        Globals.gameMode = c.mode;
        // A stale 4 would make the label start at 6 - 4 = 2. The controller has to clear the total
        // in its first frame, which the expected 0 and "6" show.
        Globals.hintRevealTotal = 4;  // left over from an earlier game
        auto* button = child(sceneObject(), "HintButton");
        auto* b = button->addComponent<engine::ui::Button>();
        auto* badge = child(button, "Badge");
        auto* count = child(badge, "Count")->addComponent<engine::ui::Text>();
        auto* h = button->addComponent<hintButtonController>();
        h->txt = badge->ref();
        h->remainingHint = count->refAs<engine::ui::Text>();
        d().step();
        EXPECT_EQ(Globals.hintRevealTotal, 0);
        EXPECT_EQ(count->text(), "6");

        // The hint row charges first, then this handler runs.
        const int before = plays("hint");
        // onClick does not count the hint itself: it reads the total that was already raised. With
        // the total at 1 the label becomes 6 - 1 = 5.
        Globals.hintRevealTotal = 1;
        h->onClick();
        EXPECT_EQ(count->text(), "5");
        // Plays add up over the three modes of the loop, so the count is compared with the one
        // taken just before the click.
        EXPECT_EQ(plays("hint"), before + 1);
        EXPECT_TRUE(b->interactable());

        // Jumping straight to 6 spends all the hints at once. The label reaches 0 in each mode,
        // but only the MULTI case loses its button and badge.
        Globals.hintRevealTotal = 6;
        h->onClick();
        EXPECT_EQ(count->text(), "0");
        EXPECT_EQ(b->interactable(), !c.locksAtMax);
        EXPECT_EQ(badge->activeSelf(), !c.locksAtMax);
        eng().destroy(button);
        d().step();
    }
}

TEST_F(SmallWidgets, SpinnerStartsHiddenAndTurnsOnlyWhileShown) {
    auto* o = child(sceneObject(), "Spinner");
    o->setTag("tg_spinner");
    o->addComponent<spinnerController>();
    d().step();
    EXPECT_FALSE(o->activeSelf());
    // These frames pass while the spinner is hidden and must not turn it, so the measured turn
    // below starts from 0.
    d().step(10);
    EXPECT_FLOAT_EQ(o->localEulerAngles().z, 0.0f);
    o->setActive(true);
    d().step(30);  // one second
    // The spinner turns 150 degrees a second towards negative z. Negating, adding 720 and taking
    // the remainder gives the same result whether the angle is reported as -150 or as 210: 870 and
    // 510 both leave 150.
    EXPECT_NEAR(std::fmod(-o->localEulerAngles().z + 720, 360.0f), 150.0f, 1e-3);
    o->setActive(false);
    const float z = o->localEulerAngles().z;
    d().step(10);
    EXPECT_FLOAT_EQ(o->localEulerAngles().z, z);
}

// A cycle is 2 s of delay, 1 s of growth to 1.1 and 0.5 s of shrinking. The second peak is
// therefore due at 3.5 + 2 + 1 = 6.5 s. Each advance below adds to the ones before it, so changing
// one moves all later checks.
TEST_F(SmallWidgets, NextButtonPulsesInAThreeAndAHalfSecondCycle) {
    auto* o = child(sceneObject(), "Next");
    auto* n = o->addComponent<nextBtnController>();
    d().step();
    n->animate();
    d().advance(1.9);
    EXPECT_FLOAT_EQ(o->localScale().x, 1.0f) << "still before the 2 s delay";
    d().advance(1.1);  // 3.0 s: fully grown
    EXPECT_NEAR(o->localScale().x, 1.1f, 1e-3);
    d().advance(0.5);  // 3.5 s: shrunk back, the next pulse waiting
    EXPECT_NEAR(o->localScale().x, 1.0f, 1e-3);
    d().advance(1.9);  // 5.4 s: the second delay
    EXPECT_NEAR(o->localScale().x, 1.0f, 1e-3);
    d().advance(1.1);  // 6.5 s: grown again at the end of the second cycle's growth
    EXPECT_NEAR(o->localScale().x, 1.1f, 1e-3);
}

TEST_F(SmallWidgets, HooksHideTheStoreOnTheWebKeepAdsAndOpenTheFanPage) {
    // The services are set to local and address launching is off before anything is tapped. The
    // tap on the fan button is then checked through the shared call record.
    engine::services::resetServicesToLocal();
    engine::services::setAddressLaunching(false);
    for (const auto platform : {Globals::PLATFORMS::ANDROID, Globals::PLATFORMS::WEB}) {
        Globals.platform = platform;
        auto* store = child(sceneObject(), "Store");
        store->addComponent<buyBtnController>();
        d().step();
        EXPECT_EQ(store->activeSelf(), platform != Globals::PLATFORMS::WEB);
        eng().destroy(store);
    }

    // Made without a parent, unlike the other objects here, and checked for the mark that lets it
    // outlive a scene change.
    auto* ads = engine::createObject("Ads");
    ads->addComponent<AdsController>();
    d().step();
    EXPECT_TRUE(ads->survivesSceneLoad());

    Globals.qorvURL = "https://lexitorn.example.org/fans";
    auto* fb = child(sceneObject(), "Fan");
    // The size, the image and the button are in place before the tap, so that there is an area on
    // the canvas to hit.
    engine::ui::rectTransformOf(*fb).setSizeDelta({200, 100});
    fb->addComponent<engine::ui::Image>();
    fb->addComponent<engine::ui::Button>();
    fb->addComponent<fbBtnController>();
    d().step();
    tapOn(fb);
    EXPECT_TRUE(engine::services::CallRecord::shared().has("platform", "openAddress"));

    auto* account = child(sceneObject(), "Account");
    account->addComponent<AccountBtn>()->playerid = "p-42";
    // The object goes away before it has seen a single frame, and its message must still carry the
    // player id that was set just above.
    eng().destroy(account);
    d().step();
    EXPECT_TRUE(log().contains("Button was destroyed p-42"));
}

}  // namespace
}  // namespace game::testing

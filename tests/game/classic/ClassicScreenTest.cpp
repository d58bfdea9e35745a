// What the player sees and touches on the classic level: draw order of the flying stars,
// where the info strip sits, text sizes, presses while the round banner leaves, the colours
// of refusals and of the last seconds, and the list of found words.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/classic/CLFoundWordsList.h"
#include "game/widgets/Palette.h"
#include "game/widgets/TimerController.h"
#include "game/widgets/topinfoController.h"
#include "game/widgets/zeminbarscaler.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

namespace ui = engine::ui;
namespace pal = game::palette;

bool isUnder(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool sameColor(ui::Color a, ui::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The rectangle of an object in reference units, y from the top of the screen.
struct Box {
    float top, bottom, left, right;
};

class ClassicScreenTest : public ClassicTest {
  protected:
    std::vector<ui::UiNode> drawList() {
        std::vector<ui::UiNode> nodes;
        ui::collectUiNodes(eng(), {1265, 2732}, nodes);
        return nodes;
    }
    Box boxOf(const engine::Object* o) {
        const engine::Vec2 c = ui::screenPointOf(*o);
        const auto& rt = ui::rectTransformOf(*const_cast<engine::Object*>(o));
        return {c.y - rt.height() / 2, c.y + rt.height() / 2, c.x - rt.width() / 2,
                c.x + rt.width() / 2};
    }
    engine::Object* banner() {
        auto* b = eng().findComponent<topinfoController>();
        return b ? &b->object() : nullptr;
    }
    ui::Text* infoLabel() {
        return eng().find("InfoImage")->getComponentInChildren<ui::Text>(true);
    }
    std::vector<ui::Text*> texts() {
        std::vector<ui::Text*> all;
        std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
            if (o.isDestroyed()) return;
            if (auto* t = o.getComponent<ui::Text>()) all.push_back(t);
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& r : eng().roots()) walk(*r);
        return all;
    }
};

TEST_F(ClassicScreenTest, StarsAreDrawnAboveEveryPanelForTheirWholeFlight) {
    play();
    d().advance(0.5);  // the round banner is down, over the top of the grid
    submit("GOAT");
    std::vector<engine::Ref<engine::Object>> stars;
    for (int id : {16, 17, 18, 19}) {
        stars.push_back(cell(id)->star);
        ASSERT_TRUE(stars.back().alive());
    }
    d().advance(0.1);
    for (double t : {0.05, 0.2, 0.4, 0.4}) {
        d().advance(t);
        SCOPED_TRACE(eng().time());
        const auto nodes = drawList();
        std::size_t lastOther = 0, firstStar = nodes.size();
        int flying = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const engine::Object& o = nodes[i].graphic->object();
            bool star = false;
            for (const auto& s : stars)
                if (isUnder(&o, s.get())) star = true;
            if (star) {
                firstStar = std::min(firstStar, i);
                ++flying;
            } else {
                lastOther = i;
            }
        }
        ASSERT_GT(flying, 0) << "the stars landed early";
        EXPECT_GT(firstStar, lastOther)
            << "drawn under " << nodes[lastOther].graphic->object().name();
    }
}

TEST_F(ClassicScreenTest, TheInfoStripSitsRightAboveTheGuessRowAndClearOfTheBanner) {
    play();
    d().advance(1.2);  // the banner is down
    ASSERT_NE(banner(), nullptr);
    submit("DOG");
    d().advance(0.4);  // the strip is in
    const Box strip = boxOf(eng().find("InfoImage"));
    const Box guess = boxOf(eng().find("GuessLetters"));
    const Box slider = boxOf(eng().find("SliderTrack"));
    const Box bar = boxOf(banner());
    const Box grid = boxOf(eng().find("wordlist_bg"));
    EXPECT_LE(strip.bottom, slider.top);
    EXPECT_LE(slider.bottom, guess.top);
    EXPECT_LT(guess.top - strip.bottom, 200.0f);
    EXPECT_GE(strip.top, grid.bottom);
    EXPECT_TRUE(bar.bottom <= strip.top || bar.top >= strip.bottom)
        << "banner " << bar.top << ".." << bar.bottom << ", strip " << strip.top << ".."
        << strip.bottom;
    EXPECT_EQ(infoLabel()->text(), "Target Word +10");
}

TEST_F(ClassicScreenTest, EveryTextIsAtLeast48UnitsHigh) {
    for (const char* scene : {"ClassicGame", "ClassicGameUntimed"}) {
        SCOPED_TRACE(scene);
        useGame({fixtureLevel()});
        play(scene);
        level()->showFoundWords();
        for (ui::Text* t : texts())
            EXPECT_GE(t->fontSize(), 48) << t->object().name() << " \"" << t->text() << "\"";
    }
    EXPECT_EQ(textOf("Caption"), "No timer");
}

TEST_F(ClassicScreenTest, PressesReachTheTopBarWhileTheRoundBannerSlidesAway) {
    play();
    ASSERT_NE(banner(), nullptr);
    int presses = 0;
    buttonNamed("SettingsButton")->onClick().addListener([&] { ++presses; });
    d().advance(2.9);
    int taps = 0;
    // The banner slides up over the top bar from 3 s to 4 s and is then destroyed.
    while (eng().time() < 4.2) {
        tapOn(eng().find("SettingsButton"));
        ++taps;
        if (auto* screen = level()->settingSc.get()) eng().destroy(screen);
        d().step();
    }
    EXPECT_GT(taps, 10);
    EXPECT_EQ(presses, taps);
    EXPECT_EQ(banner(), nullptr);
}

TEST_F(ClassicScreenTest, TopBarIsWidenedAndItsPillsKeepTheirPlacesAndShapes) {
    for (const float stretch : {1.0f, 1.1f}) {
        SCOPED_TRACE(stretch);
        Globals.newxscale = stretch;
        play();
        engine::Object* bar = eng().find("TopBarGround");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->getComponent<zeminbarscaler>(), nullptr);
        EXPECT_FLOAT_EQ(bar->localScale().x, 1.1f);
        // The back and settings buttons sit where the layout puts them, round as drawn (the
        // bar's pieces are drawn 1.1 times as large, in both directions).
        for (const auto& [name, x] :
             {std::pair{"backButton", 85.0f}, {"SettingsButton", 1180.0f}}) {
            engine::Object* o = eng().find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_NEAR(ui::screenPointOf(*o).x, x, 0.5f) << name;
            EXPECT_NEAR(o->lossyScale().x, o->lossyScale().y, 1e-4) << name;
        }
    }
}

TEST_F(ClassicScreenTest, RefusalsAreShownInTheDangerColour) {
    play();
    struct Case {
        const char* word;
        const char* info;
        ui::Color color;
    };
    for (const Case& c : {Case{"DAG", "Invalid Word", pal::danger},
                          Case{"CAT", "Target Word +10", pal::letterPurple},
                          Case{"CAT", "Already Found", pal::danger},
                          Case{"COG", "Bonus Word +10", pal::letterPurple}}) {
        SCOPED_TRACE(c.word);
        submit(c.word);
        EXPECT_EQ(infoLabel()->text(), c.info);
        EXPECT_TRUE(sameColor(infoLabel()->color(), c.color));
    }
}

TEST_F(ClassicScreenTest, TheCountdownTurnsTheDangerColourForItsLastTenSeconds) {
    Globals.CLBoardTime = 14;
    play();
    auto* timer = timed()->CLtimercontroller.get();
    ASSERT_NE(timer, nullptr);
    ui::Text* label = timer->timerLabel.get();
    ASSERT_NE(label, nullptr);
    // Each second: the tick sounds from 10 s left on, and the countdown is red exactly then.
    for (int second = 0; second < 13; ++second) {
        SCOPED_TRACE(label->text());
        const bool ticking = plays("tick") > 0;
        EXPECT_EQ(ticking, timer->GetRemainingTime() <= 10.0f);
        EXPECT_TRUE(sameColor(label->color(), ticking ? pal::danger : pal::white));
        audio().clear();
        d().advance(1.0);
    }
    // Extra time given after the end (the rewarded continuation) is white again.
    timed()->onRewardedVideoClosed();
    d().step();
    EXPECT_TRUE(sameColor(label->color(), pal::white));
}

TEST_F(ClassicScreenTest, ThePointsPillOpensTheFoundWordsAndATapClosesThem) {
    play();
    d().advance(4.5);  // banner gone
    engine::Object* pill = eng().find("PointsBox");
    ASSERT_TRUE(level()->foundWordsList.alive());
    engine::Object* list = &level()->foundWordsList->object();
    EXPECT_FALSE(list->activeSelf());
    tapOn(pill);
    EXPECT_TRUE(list->activeSelf());
    EXPECT_EQ(textOf("List"), CLFoundWordsList::kNoneYet);
    // While open it covers the level: a tap on a rack key only closes it.
    tapOn(keyFor("C"));
    EXPECT_FALSE(list->activeSelf());
    EXPECT_EQ(row()->GetWord(), "");

    for (const char* w : {"COG", "CAT", "TOGA", "GOD"}) submit(w);
    const int score = Globals.score;
    tapOn(pill);
    EXPECT_EQ(textOf("List"),
              "<b>Target words</b>\nCAT +10\n<b>Rare words</b>\nTOGA +20\n<b>Bonus words</b>\nCOG "
              "+10   GOD +10");
    tapOn(eng().find("SubmitButton"));
    EXPECT_FALSE(list->activeSelf());
    // Opening and closing the list changed nothing in the level.
    EXPECT_EQ(Globals.score, score);
    EXPECT_EQ(Globals.CLbonusCnt, 2);
    EXPECT_EQ(infoText(), "Bonus Word +10");
    EXPECT_EQ(timed()->slideIdx, 4);
}

}  // namespace
}  // namespace game::testing

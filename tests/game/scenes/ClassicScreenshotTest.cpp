// The classic level mid-play, drawn offscreen: two target words found, one hint used, a
// bonus word just accepted and two letters in the guess row. Writes classic-midplay.png
// into the build folder (or to the path in LEXITORN_CLASSIC_SCREENSHOT) and probes pixels.
#include <cstdlib>
#include <filesystem>

#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/widgets/Palette.h"
#include "tests/game/classic/ClassicFixture.h"

namespace game::testing {
namespace {

namespace pal = game::palette;

class ClassicScreenshotTest : public ClassicTest {
  protected:
    // The screen pixel at the canvas point `p` for a picture of w x h.
    static engine::Vec2 pixelOf(engine::Vec3 p, int w, int h) {
        return engine::ui::CanvasMapping::compute({static_cast<float>(w), static_cast<float>(h)})
            .canvasToScreen({p.x, p.y});
    }
    static float distance(engine::ui::Color a, engine::ui::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

TEST_F(ClassicScreenshotTest, TheLevelMidPlay) {
    ASSERT_TRUE(scenes::startDemoClassicGame(true));
    d().step(2);
    ASSERT_EQ(eng().sceneName(), "ClassicGame");
    submit("PLANET");
    submit("TEN");
    d().advance(2.5);  // the stars have landed
    ASSERT_TRUE(buttonNamed("HintButton")->click());
    d().advance(2.0);  // the round banner has gone
    submit("LEAN");
    keyFor("P")->getComponent<engine::ui::Button>()->click();
    keyFor("A")->getComponent<engine::ui::Button>()->click();
    d().advance(0.4);  // the info strip is in
    ASSERT_EQ(infoText(), "Bonus Word +10");
    ASSERT_EQ(points(), "30");

    constexpr int w = 632, h = 1366;
    engine::render::OffscreenRenderer r(w, h);
    ASSERT_TRUE(r.ok());
    r.render(eng());
    const char* env = std::getenv("LEXITORN_CLASSIC_SCREENSHOT");
    const std::string path =
        env && *env ? env : std::string(LEXITORN_BINARY_DIR) + "/classic-midplay.png";
    ASSERT_TRUE(r.savePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);

    // A corner of a revealed tile, of a covered tile, and of a cell of no word.
    auto corner = [&](int id) {
        const engine::Vec3 c = cell(id)->object().position();
        return pixelOf({c.x - 50, c.y + 50, 0}, w, h);
    };
    auto at = [&](engine::Vec2 p) { return r.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_LT(distance(at(corner(0)), pal::panel), 0.1f);        // P of PLANET, found
    EXPECT_LT(distance(at(corner(15)), pal::hiddenCell), 0.1f);  // P of PETAL, covered
    EXPECT_GT(distance(at(corner(6)), pal::hiddenCell), 0.2f);   // "-": not drawn
    EXPECT_GT(distance(at(corner(6)), pal::panel), 0.5f);
    // The submit button is amber; the info strip is in view.
    EXPECT_LT(
        distance(at(pixelOf(eng().find("SubmitButton")->position() + engine::Vec3{0, 80, 0}, w, h)),
                 pal::accent),
        0.1f);
    EXPECT_LT(
        distance(at(pixelOf(eng().find("InfoImage")->position() + engine::Vec3{-500, 0, 0}, w, h)),
                 pal::panel),
        0.1f);
}

TEST_F(ClassicScreenshotTest, TheHomeScreenAndTheUntimedLevel) {
    constexpr int w = 632, h = 1366;
    struct Shot {
        const char* scene;
        const char* file;
        const char* amberButton;
    };
    for (const Shot s : {Shot{"StartNew", "home.png", "PlayContestButton"},
                         Shot{"ClassicGameUntimed", "classic-untimed.png", "SubmitButton"}}) {
        SCOPED_TRACE(s.scene);
        useGame({fixtureLevel()});
        ASSERT_TRUE(d().loadScene(s.scene));
        d().advance(0.5);
        engine::render::OffscreenRenderer r(w, h);
        ASSERT_TRUE(r.ok());
        r.render(eng());
        ASSERT_TRUE(r.savePng(std::string(LEXITORN_BINARY_DIR) + "/" + s.file));
        const engine::Vec2 p =
            pixelOf(eng().find(s.amberButton)->position() + engine::Vec3{0, 70, 0}, w, h);
        EXPECT_LT(distance(r.pixel(static_cast<int>(p.x), static_cast<int>(p.y)), pal::accent),
                  0.1f);
    }
}

}  // namespace
}  // namespace game::testing

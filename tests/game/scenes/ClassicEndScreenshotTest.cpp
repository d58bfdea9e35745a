// The classic end screens drawn offscreen at 632 x 1366: a success screen, a fail screen and a
// game end whose leaderboard (twelve rows, ten in view) came from a canned score answer.
// Writes classic-level-success.png, classic-level-fail.png, classic-level-untimed.png and
// classic-game-end.png into the build folder and probes a few pixels.
#include <string>

#include "engine/net/WebRequests.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingListView.h"
#include "game/widgets/Palette.h"
#include "tests/game/classic/ClassicFixture.h"
#include "tests/game/net/NetTestSupport.h"

namespace game::testing {
namespace {

namespace pal = game::palette;

constexpr int kW = 632, kH = 1366;

class ClassicEndScreenshotTest : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        Globals.initialize();
        Globals.server = answers_.base();
        Globals.id = "me";
        Globals.playername = "gs_mira42k";
        Globals.CLMaxLevels = 10;
        Globals.CLTARGETPTS = 10;
        Globals.CLBONUSPTS = 10;
        Globals.CLRAREPTS = 20;
        Globals.CLTIMEPTS = 1;
        Globals.CLtargetCnt = 4;
        Globals.CLbonusCnt = 2;
        Globals.CLrareCnt = 1;
        Globals.CLremTime = 35;
        Globals.CLprevPoints = 150;
    }
    // Draws the current scene into `file` under the build folder.
    void shoot(const std::string& file) {
        r_.render(eng());
        ASSERT_TRUE(r_.savePng(std::string(LEXITORN_BINARY_DIR) + "/" + file));
    }
    // How far the colour at the centre of `name`, moved by `offset` units, is from `c`.
    float distanceAt(const char* name, engine::Vec3 offset, engine::ui::Color c) {
        const engine::Vec3 p = eng().find(name)->position() + offset;
        const engine::Vec2 s =
            engine::ui::CanvasMapping::compute({kW, kH}).canvasToScreen({p.x, p.y});
        const engine::ui::Color got = r_.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        return std::abs(got.r - c.r) + std::abs(got.g - c.g) + std::abs(got.b - c.b);
    }
    bool pump(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }

    RecordingServer answers_;
    engine::render::OffscreenRenderer r_{kW, kH};
};

TEST_F(ClassicEndScreenshotTest, SuccessFailAndGameEnd) {
    ASSERT_TRUE(r_.ok());
    Globals.CLcurrentLevel = 3;
    ASSERT_TRUE(d().loadScene("ClassicLevelEndSuccess"));
    d().advance(1.0);  // counted up
    ASSERT_EQ(textOf("totalPts"), "265");
    shoot("classic-level-success.png");
    EXPECT_LT(distanceAt("ContinueButton", {0, 70, 0}, pal::accent), 0.1f);
    EXPECT_LT(distanceAt("progress", {-400, 0, 0}, pal::accent), 0.1f);  // 3 of 10 done

    Globals.CLcurrentLevel = 3;
    Globals.CLprevPoints = 150;
    ASSERT_TRUE(d().loadScene("ClassicLevelEndFail"));
    d().advance(0.5);
    ASSERT_EQ(textOf("totalPts"), "230");
    shoot("classic-level-fail.png");
    EXPECT_LT(distanceAt("ContinueButton", {0, 70, 0}, pal::accent), 0.1f);

    Globals.CLprevPoints = 150;
    ASSERT_TRUE(d().loadScene("ClassicLevelEndUntimed"));
    d().advance(1.0);
    ASSERT_EQ(textOf("totalPts"), "230");
    shoot("classic-level-untimed.png");
    EXPECT_LT(distanceAt("ContinueButton", {0, 70, 0}, pal::accent), 0.1f);

    std::string rows;
    const char* names[] = {"Ana",   "gs_bor17q", "Cem",   "Dilek", "gs_mira42k", "Eren",
                           "Fatma", "Gul",       "Hakan", "Ilke",  "Jale",       "Kerem"};
    for (int i = 0; i < 12; ++i) {
        if (i) rows += ",";
        const std::string id = i == 4 ? "me" : "p" + std::to_string(i);
        rows += R"({"_id":")" + id + R"(","playername":")" + names[i] + R"(","clbestcscore":)" +
                std::to_string(5000 - 370 * i) + "}";
    }
    answers_.reply("/classic_score_submit",
                   {200, R"({"playerrank":5,"playerpoints":3520,"score":[)" + rows + "]}"});
    engine::KeyValueStore::shared().setInt("clprevtotal", 2560);
    Globals.CLcurrentLevel = 10;
    Globals.CLprevPoints = 800;
    ASSERT_TRUE(d().loadScene("ClassicGameEnd"));
    ASSERT_TRUE(pump([&] { return textOf("playerrank") == "5."; }));
    d().advance(0.5);
    shoot("classic-game-end.png");
    auto* list = eng().findComponent<engine::ui::RecyclingListView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemCount(), 12);
    // The player's own row (fifth) is amber; the first row's medal is drawn.
    EXPECT_LT(
        distanceAt("list", {0, -(4 * 120.0f + 54) + list->viewportHeight() / 2, 0}, pal::accent),
        0.1f);
    EXPECT_LT(
        distanceAt("list", {-(1060 / 2.0f) + 120, list->viewportHeight() / 2 - 54, 0}, pal::panel),
        0.1f);
}

}  // namespace
}  // namespace game::testing

// The leaderboard and the profile drawn offscreen at 632 x 1366 with the reference server's
// data after contest cycles, and the leaderboard with hostile names from a canned answer.
// Writes globalrank.png, profile.png and globalrank-hostile.png into the build folder and
// probes a few pixels.
#include <cmath>
#include <string>

#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "game/widgets/Palette.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/game/ranks/RankScreenFixture.h"

namespace game::testing {
namespace {

namespace pal = game::palette;

constexpr int kW = 632, kH = 1366;

class RankScreenshotTest : public RankScreenTest {
  protected:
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

    engine::render::OffscreenRenderer r_{kW, kH};
};

TEST_F(RankScreenshotTest, LeaderboardAndProfileWithServerData) {
    ASSERT_TRUE(r_.ok());
    ContestServer contest;
    contest.playCycles(6, 40);
    Globals.server = contest.base();

    // A player of the first cycle only, somewhere in the middle of the board, with the key
    // the posts of that cycle gave it.
    const std::string mine = Globals.playerSecret;
    Globals.playerSecret = testSecretOf("p7");
    Globals.id = "p7";
    Globals.playername = "Ilke";
    openAndSettle("Globalrank2020");
    ASSERT_FALSE(Globals.leaderboard.empty());
    shoot("globalrank.png");
    // The own row is amber; the back button is a panel-coloured tile.
    EXPECT_LT(distanceAt("OwnRow", {0, 40, 0}, pal::accent), 0.1f);
    EXPECT_LT(distanceAt("BackButton", {0, 60, 0}, pal::panel), 0.1f);

    Globals.id = "me";
    Globals.playerSecret = mine;
    Globals.playername = "gs_mira42k";
    engine::KeyValueStore::shared().setInt("clprevtotal", 3520);
    openAndSettle("Profile2020");
    ASSERT_GE(Globals.masterCount, 5);
    // Touch the first Master badge so its lines show.
    tapOn(eng().find("Badge4"));
    d().step();
    shoot("profile.png");
    EXPECT_EQ(textOf("BadgeInfoText1"), "Master Bronze:");
}

TEST_F(RankScreenshotTest, LeaderboardWithHostileNames) {
    ASSERT_TRUE(r_.ok());
    RecordingServer answers;
    std::string rows;
    for (int i = 0; i < 20; ++i) {
        if (i) rows += ",";
        const std::string name = i == 1   ? "\\u0007\\u001b[2J" + std::string(500, 'W')
                                 : i == 4 ? "Tab\\tand\\nnewline"
                                          : "gs_player" + std::to_string(i);
        rows += R"({"_id":"p)" + std::to_string(i) + R"(","playername":")" + name +
                R"(","points":)" + std::to_string(9000 - 300 * i) + "}";
    }
    answers.reply("/globalrank",
                  {200, R"({"playerrank":-3,"playerpoints":77,"score":[)" + rows + "]}"});
    Globals.server = answers.base();
    openAndSettle("Globalrank2020");
    shoot("globalrank-hostile.png");
    EXPECT_EQ(Globals.leaderboard.size(), 20u);
}

}  // namespace
}  // namespace game::testing

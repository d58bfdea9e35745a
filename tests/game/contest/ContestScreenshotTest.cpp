// The contest drawn offscreen against the reference server: mid-play (two words found, a
// word hinted, a trace held with its arrows), the score phase counting down to the ranking,
// and the result with the game ranking of two players and the word list. Writes
// contest-midplay.png, contest-scores.png and contest-result.png into the build folder and
// probes pixels.
#include <cmath>
#include <filesystem>

#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "game/board/BoardLook.h"
#include "game/board/BoardModel.h"
#include "game/widgets/Palette.h"
#include "tests/game/contest/ContestFixture.h"

namespace game::testing {
namespace {

namespace pal = game::palette;

class ContestScreenshotTest : public ContestTest {
  protected:
    static constexpr int kW = 632, kH = 1366;

    void shoot(const char* file) {
        ASSERT_TRUE(r_.ok());
        r_.render(eng());
        const std::string path = std::string(LEXITORN_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(r_.savePng(path));
        EXPECT_GT(std::filesystem::file_size(path), 10000u);
    }
    engine::ui::Color at(engine::Vec3 p) const {
        const engine::Vec2 s =
            engine::ui::CanvasMapping::compute({kW, kH}).canvasToScreen({p.x, p.y});
        return r_.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static float distance(engine::ui::Color a, engine::ui::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    engine::render::OffscreenRenderer r_{kW, kH};
};

TEST_F(ContestScreenshotTest, MidPlayAndTheResultWithItsRanking) {
    joinFromHome();
    std::vector<std::string> found;
    for (const auto& w : Globals.words)
        if (found.size() < 2 && w != Globals.keyword && !pathOf(w).empty()) found.push_back(w);
    ASSERT_EQ(found.size(), 2u);
    for (const auto& w : found) {
        trace(w);
        run(0.6);
    }
    Globals.coins = 40;
    tapOn(eng().find("HintButton"));
    run(1.5);  // the stars have landed
    // Hold a trace of three cells of the keyword's path.
    const std::vector<int> held(Globals.keywordpath.begin(), Globals.keywordpath.begin() + 3);
    engine::Vec2 p = screenOf(held[0]);
    d().pointerDown(p.x, p.y, 0);
    frame();
    for (std::size_t k = 1; k < held.size(); ++k) {
        const engine::Vec2 to = screenOf(held[k]);
        for (int i = 1; i <= 6; ++i) {
            const float t = static_cast<float>(i) / 6.0f;
            d().pointerMove(p.x + (to.x - p.x) * t, p.y + (to.y - p.y) * t, 0);
            frame();
        }
        p = to;
    }
    ASSERT_EQ(letterControllerScript::guessIdx.size(), 3u);
    shoot("contest-midplay.png");
    const auto traced = board::look::cellBackgrounds()[1].fill;
    EXPECT_LT(distance(at(cell(held[1])->getPosition() + engine::Vec3{0, 80, 0}), traced), 0.1f);
    d().pointerUp(p.x, p.y, 0);
    frame();

    // A rival with fewer points, then the end of play and the rank phase.
    std::string rivalWord;
    for (const auto& w : Globals.words)
        if (!board::contains(found, w) && board::BoardModel::wordPoints(w) < Globals.score)
            rivalWord = w;
    ASSERT_EQ(
        post("/score_submit", {{"_id", kRivalId}, {"playername", "Rival"}, {"words", rivalWord}})
            .status,
        200);
    // The score phase: the panel counts down to the ranking over the board's word list.
    ASSERT_TRUE(pumpUntil([&] { return script()->playEnded; }, 60 * 30));
    run(1.0);
    shoot("contest-scores.png");
    ASSERT_TRUE(pumpUntil([&] { return script()->rankShown; }, 60 * 30));
    settle();
    run(0.5);
    shoot("contest-result.png");
    // The player's own row is amber, the result card is a light panel.
    auto* list = script()->rankList.get();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->rowAt(0), nullptr);
    EXPECT_LT(distance(at(list->rowAt(0)->position() + engine::Vec3{200, 0, 0}), pal::accent),
              0.15f);
    EXPECT_LT(distance(at(script()->resultPanel->findChild("ResultCard")->position() +
                          engine::Vec3{-560, 0, 0}),
                       pal::panel),
              0.1f);
}

}  // namespace
}  // namespace game::testing

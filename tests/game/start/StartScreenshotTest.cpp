// The home screen, the contest countdown, the settings, the store and the connection
// dialog drawn offscreen. Each
// picture is written into the build folder (start-*.png) and probed at a few pixels.
#include "game/state/TutorialHelperCls.h"
#include "game/widgets/Palette.h"
#include "tests/game/start/StartFixture.h"
#include "tests/support/Snapshot.h"

namespace game::testing {
namespace {

namespace pal = game::palette;
constexpr int kW = 632, kH = 1366;

class StartScreenshots : public StartTest {
  protected:
    engine::ui::Color shoot(const char* file, const engine::Object* probe,
                            engine::Vec3 offset = {}) {
        return test::snapshot(eng(), kW, kH, file, probe, offset);
    }
    static float distance(engine::ui::Color a, engine::ui::Color b) {
        return test::colourDistance(a, b);
    }
};

TEST_F(StartScreenshots, HomeCountdownSettingsAndStore) {
    Globals.firstGame = false;
    Globals.playername = "gs_lex42a";
    Globals.coins = 250;
    home();
    d().advance(0.5);
    EXPECT_LT(
        distance(shoot("start-home.png", eng().find("PlayContestButton"), {0, 70, 0}), pal::accent),
        0.1f);

    TutorialHelperCls::tutorialOK = 1;
    engine::KeyValueStore::shared().setInt("tutorial", 1);
    answer("/join", contestAnswer("SCORE", 120000, 15000, 10000, 99500).ToJSON());  // 45.5 s
    tapOn(eng().find("PlayContestButton"));
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("CountdownDialog") != nullptr; }));
    d().advance(0.8);  // popped open
    EXPECT_EQ(dialogController::str2, "44");
    engine::Object* window = &dialogWindow("CountdownDialog")->object();
    EXPECT_LT(distance(shoot("start-countdown.png", window, {-500, 0, 0}), pal::panel), 0.1f);

    ASSERT_TRUE(d().loadScene("Settings2020"));
    d().advance(0.5);
    EXPECT_LT(distance(shoot("start-settings.png", eng().find("ChangeNameButton"), {0, 60, 0}),
                       pal::accent),
              0.1f);

    Globals.price100 = "$0.99";
    Globals.price500 = "$3.99";
    Globals.price1000 = "$6.99";
    Globals.price5000 = "$24.99";
    ASSERT_TRUE(d().loadScene("Buy2020"));
    d().advance(0.5);
    EXPECT_LT(distance(shoot("start-store.png", eng().find("Pack500")->findChild("PriceTag"),
                             {-110, 0, 0}),
                       pal::panel),
              0.1f);

    // A classic join that cannot reach the server: the connection dialog, with its one text.
    Globals.server = "http://127.0.0.1:" + std::to_string(closedPort());
    home();
    tapOn(eng().find("PlayClassicButton"));
    ASSERT_TRUE(pumpUntil([&] { return dialogWindow("ErrorDialog") != nullptr; }));
    d().advance(0.8);
    EXPECT_LT(
        distance(shoot("start-error.png", &dialogWindow("ErrorDialog")->object(), {-500, 0, 0}),
                 pal::panel),
        0.1f);
}

}  // namespace
}  // namespace game::testing

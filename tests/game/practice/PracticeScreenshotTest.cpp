// The practice scene drawn offscreen: the opening dialog, a solo game mid-play (words found,
// a trace held with its arrows), its result panel and its word list. Writes
// practice-opening.png, practice-midplay.png, practice-result.png and practice-wordlist.png
// into the build folder and probes pixels.
#include "game/board/BoardLook.h"
#include "game/practice/SoloGameSceneScript.h"
#include "game/widgets/Palette.h"
#include "tests/game/practice/PracticeShots.h"

namespace game::testing {
namespace {

namespace pal = game::palette;
using practice::SoloGameSceneScript;

TEST_F(PracticeShots, ASoloGameMidPlayItsResultAndItsWordList) {
    Globals.coins = 35;
    Globals.soloTime = 150;  // time enough to reach the score
    home();
    tapOn(eng().find("PlaySoloButton"));
    ASSERT_TRUE(reaches("gameSolo"));
    d().advance(0.8);  // the opening dialog has popped open
    dialogController* opening = dialogWindow("Dialog");
    ASSERT_NE(opening, nullptr);
    EXPECT_LT(test::colourDistance(shoot("practice-opening.png", &opening->object(), {-480, 0, 0}),
                                   pal::panel),
              0.1f);
    clickDialog(opening, 0);
    auto* solo = eng().findComponent<SoloGameSceneScript>();
    ASSERT_NE(solo, nullptr);

    // Three words found, a hint bought, a fourth word under the finger.
    const std::vector<std::string> words = Globals.words;
    int found = 0;
    for (std::size_t i = 2; i < words.size() && found < 3; i += 3)
        if (traceWord(words[i])) ++found;
    tapOn(eng().find("HintRowSolo")->findChild("HintButton"));
    d().advance(1.5);  // the stars have landed
    const std::vector<int> held = pathOf(words[1]);
    ASSERT_GE(held.size(), 4u);
    hold({held.begin(), held.begin() + 4});
    const engine::ui::Color traced = board::look::cellBackgrounds()[1].fill;
    EXPECT_LT(test::colourDistance(
                  shoot("practice-midplay.png", &cell(held[1])->object(), {0, 80, 0}), traced),
              0.1f);
    d().pointerUp(0, 0, 0);
    d().step(2);

    // Enough words, longest first, to win.
    for (std::size_t i = 0; i < words.size() && Globals.score < Globals.minSoloScore; ++i)
        traceWord(words[i]);
    d().advance(Globals.soloTime + 1);
    ASSERT_TRUE(solo->won());
    d().advance(0.5);
    EXPECT_LT(
        test::colourDistance(
            shoot("practice-result.png", eng().find("PlayAgainButton"), {0, 60, 0}), pal::accent),
        0.1f);

    tapOn(eng().find("ResultsButton"));
    d().advance(0.3);
    EXPECT_LT(
        test::colourDistance(shoot("practice-wordlist.png", eng().find("CloseButton"), {0, 50, 0}),
                             pal::accent),
        0.1f);
}

}  // namespace
}  // namespace game::testing

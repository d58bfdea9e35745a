// The tutorial's first step drawn offscreen: the message asking for the first word, its path
// ringed and numbered on the board and the hand on its way along it. Writes
// tutorial-first-step.png into the build folder and probes pixels.
#include "game/board/BoardLook.h"
#include "game/tutorial/TutorialSceneScript2020.h"
#include "game/widgets/Palette.h"
#include "tests/game/practice/PracticeShots.h"

namespace game::testing {
namespace {

namespace pal = game::palette;
using tutorial::TutorialSceneScript2020;

TEST_F(PracticeShots, TheTutorialsFirstStepWithItsPath) {
    home();
    tapOn(eng().find("TutorialButton"));
    ASSERT_TRUE(reaches("Tutorial2020"));
    d().step(2);
    auto* tut = eng().findComponent<TutorialSceneScript2020>();
    ASSERT_NE(tut, nullptr);
    ASSERT_GE(tut->shownPath().size(), 3u);
    // Half-way between the first two cells of the path.
    d().advance(TutorialSceneScript2020::kHandRestStart + TutorialSceneScript2020::kHandStep / 2);
    // The halo shows around the first cell of the path, outside the cell itself.
    const float rim = board::look::kCellSize / 2 + 12;
    EXPECT_LT(test::colourDistance(shoot("tutorial-first-step.png",
                                         &cell(tut->shownPath()[0])->object(), {0, -rim, 0}),
                                   pal::accent),
              0.1f);
}

}  // namespace
}  // namespace game::testing

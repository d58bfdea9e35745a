// Dialogs as players meet them in the real scenes: each shows only its own lines, whatever
// an earlier dialog left in the shared texts; the not-enough-coins dialog goes with the game
// that opened it; the nickname dialog takes the keyboard and leaves the settings screen free.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "game/practice/SoloGameSceneScript.h"
#include "game/widgets/inputDialogController.h"
#include "tests/game/practice/PracticeFixture.h"

namespace game::testing {
namespace {

using practice::SoloGameSceneScript;

class DialogUseTest : public PracticeTest {
  protected:
    // The window of the live dialog whose root is named `root` (any root when empty),
    // anywhere in the scene; the last one in drawing order.
    engine::Object* windowOf(std::string_view root) {
        engine::Object* found = nullptr;
        std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
            if (o.isDestroyed()) return;
            engine::Object* w = o.findChild("DialogWindow");
            if ((root.empty() || o.name() == root) && w && !w->isDestroyed()) found = w;
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& r : eng().roots()) walk(*r);
        return found;
    }
    // The texts a dialog window shows: every active label among its direct children.
    std::vector<std::string> shownLines(engine::Object* window) {
        std::vector<std::string> out;
        for (const auto& c : window->children())
            if (c->activeSelf())
                if (auto* t = c->getComponent<engine::ui::Text>(); t && !t->text().empty())
                    out.push_back(t->text());
        return out;
    }
};

TEST_F(DialogUseTest, TheNotEnoughCoinsDialogShowsOnlyItsTextAndEndsWithTheGame) {
    // The shared texts as the contest countdown leaves them.
    const std::vector<std::string> countdown = {Globals.contestStartingTxt, "0",
                                                Globals.secondsTxt};
    for (const char* button : {"PlaySoloButton", "PlayStudentButton"}) {
        SCOPED_TRACE(button);
        dialogController::str = countdown[0];
        dialogController::str2 = countdown[1];
        dialogController::str3 = countdown[2];
        home();
        tapOn(eng().find(button));
        ASSERT_TRUE(reaches("gameSolo"));
        d().step(2);
        // The opening shows its own lines and none of the countdown's.
        engine::Object* opening = windowOf("Dialog");
        ASSERT_NE(opening, nullptr);
        const auto openingLines = shownLines(opening);
        for (const auto& line : countdown)
            EXPECT_EQ(std::find(openingLines.begin(), openingLines.end(), line), openingLines.end())
                << line;
        const std::string openingSecond = dialogController::str2;
        clickDialog(opening->getComponent<dialogController>(), 0);
        auto* solo = eng().findComponent<SoloGameSceneScript>();
        ASSERT_EQ(solo->stage(), SoloGameSceneScript::Stage::Playing);

        Globals.coins = 0;
        ASSERT_NE(eng().find("HintButton"), nullptr);
        tapOn(eng().find("HintButton"));
        d().step(2);
        engine::Object* window = windowOf("");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->findChild("Text2"), nullptr);
        EXPECT_EQ(window->findChild("Text3"), nullptr);
        EXPECT_EQ(shownLines(window), std::vector<std::string>{Globals.notEnoughCoinsWebTxt});
        // The rule of the shared texts holds: the dialog set only the first.
        EXPECT_EQ(dialogController::str2, openingSecond);

        // Left open until the time is up, it goes with the game and leaves the result free.
        d().advance(Globals.soloTime + 1);
        ASSERT_EQ(solo->stage(), SoloGameSceneScript::Stage::Over);
        d().step(2);
        EXPECT_EQ(windowOf(""), nullptr);
        ASSERT_NE(eng().find("ResultPanel"), nullptr);
    }
    EXPECT_EQ(log().errorCount(), 0);
}

TEST_F(DialogUseTest, TheNicknameDialogTakesTheKeyboardAndLeavesTheScreenFree) {
    struct Case {
        const char* typed;
        int button;  // 0 "OK", 1 "Cancel"
    };
    for (const Case c : {Case{"Ana", 0}, Case{"", 1}, Case{"Bo", 1}}) {
        SCOPED_TRACE(std::string(c.typed) + " / button " + std::to_string(c.button));
        ASSERT_TRUE(d().loadScene("Settings2020"));
        d().step(2);
        ASSERT_NE(eng().find("ChangeNameButton"), nullptr);
        tapOn(eng().find("ChangeNameButton"));
        d().step(2);
        engine::Object* window = windowOf("InputDialog");
        ASSERT_NE(window, nullptr);
        auto* field = window->findInChildren("InputField")->getComponent<engine::ui::InputField>();
        EXPECT_TRUE(field->isFocused());
        // Typed at once, without pressing the field first.
        d().typeText(c.typed);
        d().step();
        EXPECT_EQ(field->text(), c.typed);
        window->getComponent<inputDialogController>()->buttonClicked(c.button);
        d().advance(0.7);
        EXPECT_EQ(windowOf("InputDialog"), nullptr);
        // Nothing covers the screen: the back button is pressed and leaves.
        tapOn(eng().find("backButton"));
        ASSERT_TRUE(reaches("StartNew"));
    }
}

}  // namespace
}  // namespace game::testing

/*
 * Checks what a scene change requested through UIManagerScript does to running tweens. The set-up
 * registers two scenes that build one named object apiece, and the tests start tweens on a
 * headless driver, move time forward by hand and then request a scene. An accepted request ends
 * the tweens at once, and the new scene is checked after one more step; a refused request leaves
 * scene and tweens running as they were.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/headless/Driver.h"
#include "engine/tween/Tween.h"
#include "game/start/UIManagerScript.h"

namespace game {
namespace {

using engine::Object;

class UIManagerScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Scenes::add("LoaderFrom", [] { engine::createObject("from"); });
        engine::Scenes::add("LoaderTo", [] { engine::createObject("to"); });
        ASSERT_TRUE(d.loadScene("LoaderFrom"));
    }
    engine::headless::Driver d;
};

TEST_F(UIManagerScriptTest, TweensJumpToTheirEndsWithoutCompletionAndNoneAreLeft) {
    Object* moving = d.engine().find("from");
    Object* keeper = d.engine().createObject("keeper");
    keeper->dontDestroyOnLoad();
    int completions = 0;
    engine::tween::localMoveTo(moving, {100, 200, 0}, 2.0).onComplete([&] { ++completions; });
    engine::tween::scaleTo(keeper, 3.0f, 5.0).onComplete([&] { ++completions; });
    // The sequence counts as one tween, hence three active below and not four. At 0.5 s its second
    // part, the move in y, has not begun, so y = 70 shows that waiting parts are brought to their
    // end too.
    engine::tween::sequence(engine::tween::localMoveXTo(keeper, 50, 1.0),
                            engine::tween::localMoveYTo(keeper, 70, 1.0))
        .onComplete([&] { ++completions; });
    d.advance(0.5);
    ASSERT_EQ(engine::tween::activeTweenCount(), 3u);

    EXPECT_TRUE(UIManagerScript::loadScene("LoaderTo"));
    // At once: every tween shows its end values, none ran its completion action.
    EXPECT_EQ(moving->localPosition(), engine::Vec3(100, 200, 0));
    EXPECT_EQ(keeper->localScale(), engine::Vec3(3, 3, 3));
    EXPECT_EQ(keeper->localPosition(), engine::Vec3(50, 70, 0));
    EXPECT_EQ(engine::tween::activeTweenCount(), 0u);
    // The pointer moving is read before this step, because afterwards the old scene's object is
    // gone.
    d.step();
    EXPECT_EQ(d.engine().sceneName(), "LoaderTo");
    EXPECT_EQ(d.engine().find("from"), nullptr);
    EXPECT_NE(d.engine().find("to"), nullptr);
    EXPECT_NE(d.engine().find("keeper"), nullptr);
    // Runs past the longest tween, 5 s, so a completion action that was merely delayed would show
    // up.
    d.advance(6);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine::tween::activeTweenCount(), 0u);
    EXPECT_EQ(keeper->localScale(), engine::Vec3(3, 3, 3));
}

TEST_F(UIManagerScriptTest, UnknownSceneChangesNothing) {
    Object* moving = d.engine().find("from");
    int completions = 0;
    engine::tween::localMoveTo(moving, {100, 0, 0}, 1.0).onComplete([&] { ++completions; });
    d.advance(0.5);
    engine::LogCapture log;
    EXPECT_FALSE(UIManagerScript::loadScene("NoSuchScene"));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(engine::tween::activeTweenCount(), 1u);
    // 0.5 s before the request and 0.5 s after it make up the tween's full 1 s.
    d.advance(0.5);
    EXPECT_EQ(d.engine().sceneName(), "LoaderFrom");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(moving->localPosition(), engine::Vec3(100, 0, 0));
}

}  // namespace
}  // namespace game

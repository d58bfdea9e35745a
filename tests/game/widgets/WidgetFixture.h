#pragma once
// Scene tests of the widgets: the headless driver with a canvas scene, the widget templates,
// a fresh shared state on a real key-value store file in a temporary folder, a recording
// audio device and a log capture.
#include <gtest/gtest.h>
#include <unistd.h>
#include <optional>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/headless/Driver.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "game/widgets/dialogController.h"

#include "tests/game/GameSceneTest.h"

namespace game::testing {

class WidgetTest : public GameSceneTest {
  protected:
    void SetUp() override {
        openWorld("lexi-widgets", 77);
        dialogController::str.clear();
        dialogController::str2.clear();
        dialogController::str3.clear();
        registerWidgetTemplates();
        engine::Scenes::add("WidgetTest", [] {
            engine::Object* canvas = engine::ui::createCanvas();
            engine::createObject("SceneScript", canvas);
        });
        startDriver();
        ASSERT_TRUE(d().loadScene("WidgetTest"));
        log().clear();
    }

    void TearDown() override { closeWorld(); }

    engine::Object* sceneObject() { return eng().find("SceneScript"); }

    // The label text on a child of `o` (found at any depth), or "<none>".
    static std::string labelText(const engine::Object* o, std::string_view child) {
        engine::Object* c = o ? o->findInChildren(child) : nullptr;
        auto* t = c ? c->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
};

}  // namespace game::testing

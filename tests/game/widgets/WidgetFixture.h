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

#include "tests/support/TempDir.h"

namespace game::testing {

class WidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.emplace("lexi-widgets");
        engine::KeyValueStore::setShared(nullptr);
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(storeFile()));
        Globals.resetForTests();
        engine::Random::shared().seed(77);
        dialogController::str.clear();
        dialogController::str2.clear();
        dialogController::str3.clear();

        engine::audio::AudioDevice::setCurrent(
            std::make_unique<engine::audio::SilentAudioDevice>());
        audio_ =
            dynamic_cast<engine::audio::SilentAudioDevice*>(&engine::audio::AudioDevice::current());
        ASSERT_NE(audio_, nullptr);

        registerWidgetTemplates();
        engine::Scenes::add("WidgetTest", [] {
            engine::Object* canvas = engine::ui::createCanvas();
            engine::createObject("SceneScript", canvas);
        });
        driver_ = std::make_unique<engine::headless::Driver>();
        ASSERT_TRUE(driver_->loadScene("WidgetTest"));
        log_.clear();
    }

    void TearDown() override {
        driver_.reset();
        engine::audio::AudioDevice::setCurrent(nullptr);
        engine::KeyValueStore::setShared(nullptr);
        Globals.resetForTests();
        dir_.reset();
    }

    engine::headless::Driver& d() { return *driver_; }
    engine::Engine& eng() { return driver_->engine(); }
    engine::Object* sceneObject() { return eng().find("SceneScript"); }
    std::filesystem::path storeFile() const { return dir_->path() / "prefs.sqlite"; }
    engine::LogCapture& log() { return log_; }
    engine::audio::SilentAudioDevice& audio() { return *audio_; }

    // How often a clip of that name was asked for.
    int plays(std::string_view clip) const {
        int n = 0;
        for (const auto& p : audio_->plays())
            if (p.clip == clip) ++n;
        return n;
    }

    // The label text on a child of `o` (found at any depth), or "<none>".
    static std::string labelText(const engine::Object* o, std::string_view child) {
        engine::Object* c = o ? o->findInChildren(child) : nullptr;
        auto* t = c ? c->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }

    // Taps the centre of `o` through the event system.
    void tapOn(const engine::Object* o) {
        const engine::Vec2 p = engine::ui::screenPointOf(*o);
        d().tap(p.x, p.y);
    }

  private:
    std::optional<test::TempDir> dir_;
    engine::LogCapture log_;
    engine::audio::SilentAudioDevice* audio_ = nullptr;
    std::unique_ptr<engine::headless::Driver> driver_;
};

}  // namespace game::testing

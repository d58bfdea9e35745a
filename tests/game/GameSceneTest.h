#pragma once
// The base of the game's scene tests. Each test gets a world of its own: the shared
// preferences on a real key-value store file in a temporary folder, the shared state as a new
// install has it, seeded randomness, local platform services, a silent audio device that
// records what is played and a log capture; then the headless driver. The small helpers that
// every scene test reaches for live here too.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/headless/Driver.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiTree.h"
#include "game/state/Globals.h"
#include "tests/support/TempDir.h"

namespace game::testing {

class GameSceneTest : public ::testing::Test {
  protected:
    // Makes the world in a new folder named after `folderPrefix`, randomness seeded with
    // `seed`. The driver comes with startDriver(), once the test has registered what its
    // scenes need.
    void openWorld(std::string_view folderPrefix, std::uint64_t seed) {
        dir_.emplace(folderPrefix);
        engine::KeyValueStore::setShared(nullptr);
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(storeFile()));
        Globals.resetForTests();
        engine::Random::shared().seed(seed);
        engine::services::resetServicesToLocal();
        engine::audio::AudioDevice::setCurrent(
            std::make_unique<engine::audio::SilentAudioDevice>());
        audio_ =
            dynamic_cast<engine::audio::SilentAudioDevice*>(&engine::audio::AudioDevice::current());
        ASSERT_NE(audio_, nullptr);
    }
    // The driver on a screen of width x height pixels (by default the reference frame); a
    // second call replaces the first one's driver.
    void startDriver(int width = 1265, int height = 2732) {
        driver_.reset();
        driver_ = std::make_unique<engine::headless::Driver>(width, height);
    }
    // The driver first, then the world, in the reverse order of their making.
    void closeWorld() {
        driver_.reset();
        engine::audio::AudioDevice::setCurrent(nullptr);
        engine::KeyValueStore::setShared(nullptr);
        Globals.resetForTests();
        dir_.reset();
    }

    engine::headless::Driver& d() { return *driver_; }
    engine::Engine& eng() { return driver_->engine(); }
    engine::LogCapture& log() { return log_; }
    engine::audio::SilentAudioDevice& audio() { return *audio_; }
    const std::filesystem::path& dir() const { return dir_->path(); }
    std::filesystem::path storeFile() const { return dir_->path() / "prefs.sqlite"; }

    // How often a clip of that name was asked for.
    int plays(std::string_view clip) const {
        int n = 0;
        for (const auto& p : audio_->plays())
            if (p.clip == clip) ++n;
        return n;
    }
    // Live objects of that name anywhere in the scene.
    int countNamed(std::string_view name) {
        int n = 0;
        std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
            if (!o.isDestroyed() && o.name() == name) ++n;
            for (const auto& c : o.children()) walk(*c);
        };
        for (const auto& r : eng().roots()) walk(*r);
        return n;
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

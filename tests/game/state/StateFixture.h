#pragma once
// A fresh shared state per test: default settings, a real key-value store on a file in a
// temporary folder, a seeded shared random generator and a known screen size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "game/state/Globals.h"

namespace game::testing {

class StateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("lexi-state-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                info->name());
        std::filesystem::create_directories(dir_);
        openStore();
        Globals.resetForTests();
        engine::Random::shared().seed(1234);
        engine::Screen::setSize(1265, 2732);
    }

    void TearDown() override {
        engine::KeyValueStore::setShared(nullptr);
        Globals.resetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Installs the store file of this test as the shared store (closing and saving the
    // previous one), as a restart of the app would.
    void openStore() {
        // Close (and save) the previous store before the file is opened again.
        engine::KeyValueStore::setShared(nullptr);
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(storeFile()));
    }
    std::filesystem::path storeFile() const { return dir_ / "prefs.sqlite"; }
    const std::filesystem::path& dir() const { return dir_; }
    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace game::testing

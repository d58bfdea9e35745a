#pragma once
// Scene tests of the practice and tutorial scenes: the home screen fixture (headless engine
// with the game's scenes, a fresh shared state on a temporary store, recording audio and
// services, a scripted HTTP server) plus the reference game server on 127.0.0.1, and traces
// made by sliding a touch over the board's cells through the event system.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"
#include "game/board/letterControllerScript.h"
#include "game/state/Text.h"
#include "tests/game/start/StartFixture.h"
#include "tests/support/ReferenceServer.h"
#include "tests/support/TempDir.h"

namespace game::testing {

class PracticeTest : public StartTest {
  protected:
    void SetUp() override {
        StartTest::SetUp();
        std::string error;
        reference_ = test::startReferenceServer(data_.path(), 2323, error);
        ASSERT_TRUE(reference_) << error;
        Globals.server = test::baseOf(*reference_);
        Globals.firstGame = false;
        // A short game keeps the time-up tests quick; the texts do not name the time.
        Globals.soloTime = 40;
    }
    void TearDown() override {
        letterControllerScript::guessIdx.clear();
        if (reference_) reference_->stop();
        StartTest::TearDown();
    }

    bool reaches(const char* scene) {
        return pumpUntil([&] { return eng().sceneName() == scene; });
    }

    letterControllerScript* cell(int id) {
        for (engine::Object* o : eng().findAllWithTag("tg_letter"))
            if (auto* c = o->getComponent<letterControllerScript>(); c && c->id == id) return c;
        return nullptr;
    }
    engine::Vec2 screenOf(int id) {
        engine::ui::updateLayout(eng(), engine::ui::EventSystem::screenSize());
        return engine::ui::screenPointOf(cell(id)->object());
    }

    // Cells 1..19 spelling `word` from neighbour to neighbour, each once; empty when the
    // board has no such path.
    static std::vector<int> pathOf(const std::string& word) {
        const std::vector<std::string> letters = text::letters(word);
        std::vector<int> path;
        std::function<bool(std::size_t)> extend = [&](std::size_t k) {
            if (k == letters.size()) return true;
            for (int id = 1; id <= 19; ++id) {
                if (Globals.boardletters[static_cast<std::size_t>(id - 1)] != letters[k]) continue;
                if (std::find(path.begin(), path.end(), id) != path.end()) continue;
                if (!path.empty()) {
                    const auto& next = Globals.possiblePaths.at(path.back() - 1);
                    if (std::find(next.begin(), next.end(), id - 1) == next.end()) continue;
                }
                path.push_back(id);
                if (extend(k + 1)) return true;
                path.pop_back();
            }
            return false;
        };
        if (letters.empty() || !extend(0)) path.clear();
        return path;
    }

    // Presses the first cell, slides over the others in order and lifts the finger.
    void slide(const std::vector<int>& ids) {
        ASSERT_FALSE(ids.empty());
        engine::Vec2 p = screenOf(ids[0]);
        d().pointerDown(p.x, p.y, 0);
        d().step();
        for (std::size_t k = 1; k < ids.size(); ++k) {
            const engine::Vec2 from = screenOf(ids[k - 1]), to = screenOf(ids[k]);
            for (int i = 1; i <= 3; ++i) {
                const float t = static_cast<float>(i) / 3.0f;
                p = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
                d().pointerMove(p.x, p.y, 0);
                d().step();
            }
        }
        d().pointerUp(p.x, p.y, 0);
        d().step(2);
    }
    // Traces `word` along a path of the board; false when the board cannot spell it.
    bool traceWord(const std::string& word) {
        const std::vector<int> path = pathOf(word);
        if (path.empty()) return false;
        slide(path);
        return true;
    }

    bool logged(const std::string& part) {
        for (const auto& l : log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    int loggedCount(const std::string& part) {
        int n = 0;
        for (const auto& l : log().lines())
            if (l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool eventLogged(const std::string& name) const {
        for (const auto& e : loggedEvents())
            if (e.name == name) return true;
        return false;
    }

    test::TempDir data_{"lexitorn-practice-reference"};
    std::unique_ptr<server::http::GameServer> reference_;
};

}  // namespace game::testing

#pragma once
// Scene tests of the hexagonal board: the headless driver with the board templates, a fresh
// shared state on a real key-value store in a temporary folder, a recording audio device,
// the sound player and a log capture, the board-play core that owns the trace (no board
// begun), and a fixed board whose words are known.
//
// The fixture board (cell ids on the left, letters on the right):
//        1 2 3             Q Z R
//       4 5 6 7           T R A V
//     8 9 10 11 12       H O U S E
//      13 14 15 16        L E V A
//       17 18 19           S T N
// Its keyword HOUSE runs along the middle row (cells 8 to 12).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/headless/Driver.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/board/BoardLook.h"
#include "game/board/BoardPlay.h"
#include "game/board/bordController.h"
#include "game/board/guesscontroller.h"
#include "game/board/letterControllerScript.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/SceneKit.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/Templates.h"
#include "tests/game/GameSceneTest.h"

namespace game::testing {

inline const std::vector<std::string> kFixtureLetters = {
    "Q", "Z", "R", "T", "R", "A", "V", "H", "O", "U", "S", "E", "L", "E", "V", "A", "S", "T", "N"};
inline const std::vector<std::string> kFixtureWords = {"HOUSE", "TRAVELS", "SOUTH", "HOURS", "USE"};

class BoardTest : public GameSceneTest {
  protected:
    void SetUp() override {
        openWorld("lexi-board", 1919);
        startDriver();
        Globals.initialize();
        // Coin updates go to a loopback port where nothing listens, unless a test starts a
        // server.
        Globals.server = "http://127.0.0.1:1";
        Globals.boardletters = kFixtureLetters;
        Globals.words = kFixtureWords;
        Globals.keywordpath = {8, 9, 10, 11, 12};
        Globals.keyword = "HOUSE";
        letterControllerScript::guessIdx.clear();
        scenes::registerBoardTemplates();
        scenes::enablePointerEvents();
        createSoundManager();
        canvas_ = engine::ui::createCanvas("BoardCanvas");
        scenes::background(canvas_);
        // The owner of the trace the cells extend; with no board begun it ends no trace.
        core_ = canvas_->addComponent<board::BoardPlay>();
    }

    void TearDown() override {
        letterControllerScript::guessIdx.clear();
        closeWorld();
    }

    // The board with its 19 cells, started (their set-up has run).
    bordController* makeBoard(bool readOnly = false, engine::Vec3 local = {0, -430, 0}) {
        board_ = scenes::createBoard(canvas_, local, readOnly);
        d().step();
        return board_;
    }
    guesscontroller* makeGuessRow(engine::Vec3 local = {0, 215, 0}) {
        guess_ = scenes::createGuessRow(canvas_, local);
        d().step();
        return guess_;
    }
    // A points display (tag "tg_points") that stars fly to.
    engine::Object* makePoints(engine::Vec3 local = {0, 1250, 0}) {
        engine::ui::Text* t = scenes::label(canvas_, "Points", "0", {64}, {300, 120}, local);
        t->object().setTag("tg_points");
        return &t->object();
    }

    letterControllerScript* cell(int id) {
        for (engine::Object* o : eng().findAllWithTag("tg_letter"))
            if (auto* c = o->getComponent<letterControllerScript>())
                if (c->id == id) return c;
        return nullptr;
    }
    // The ids of the traced cells, in order.
    static std::vector<int> trace() {
        std::vector<int> ids;
        for (const auto& r : letterControllerScript::guessIdx)
            if (engine::Object* o = r.get())
                ids.push_back(o->getComponent<letterControllerScript>()->id);
        return ids;
    }
    std::size_t liveArrows() const {
        std::size_t n = 0;
        for (const auto& a : board_->arrows)
            if (a.get()) ++n;
        return n;
    }
    // The sprite name the cell's background and glyph show ("" for a hidden glyph).
    static std::string background(letterControllerScript* c) {
        return c->getComponent<engine::ui::Image>()->sprite().name;
    }
    static std::string glyph(letterControllerScript* c) {
        auto* img = c->letterImage.get();
        return img && img->enabled() ? img->sprite().name : "";
    }

    // Screen pixel of the centre of cell `id`.
    engine::Vec2 screenOf(int id) {
        engine::ui::updateLayout(eng(), engine::ui::EventSystem::screenSize());
        return engine::ui::screenPointOf(cell(id)->object());
    }

    engine::Object* canvas() { return canvas_; }
    board::BoardPlay* core() { return core_; }

    bordController* board_ = nullptr;
    guesscontroller* guess_ = nullptr;

  private:
    engine::Object* canvas_ = nullptr;
    board::BoardPlay* core_ = nullptr;
};

}  // namespace game::testing

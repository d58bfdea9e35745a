#pragma once
// Scene tests of the classic level: the headless driver with the game's scenes, a fresh
// shared state on a real key-value store in a temporary folder, a recording audio device,
// local platform services, a log capture and a small fixture game whose words are known.
//
// The fixture level (rack C A T D O G):
//   row 0   C A T - - - - -     CAT   cells 0 1 2     target
//   row 1   D O G - - - - -     DOG   cells 8 9 10    target
//   row 2   G O A T - - - -     GOAT  cells 16..19    target
//   rare: TOGA; bonus: COG GOD TAG COT ACT COAT DOT COD; "CA" is too short to count.
#include <gtest/gtest.h>
#include <unistd.h>
#include <optional>

#include <atomic>
#include <filesystem>
#include <memory>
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
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/classic/CLGuessLetterController.h"
#include "game/classic/CLTouchLetterScript.h"
#include "game/classic/CLwordListScript.h"
#include "game/classic/CLwordlistLetterScript.h"
#include "game/classic/ClassicGameSceneScript.h"
#include "game/classic/ClassicGameSceneScriptUntimed.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/Globals.h"
#include "protocol/JoinClassicRequest.h"

#include "tests/game/GameSceneTest.h"

namespace game::testing {

// A grid of 48 cells: `rows` first, the rest "-".
inline std::vector<std::string> grid(const std::vector<std::string>& rows) {
    std::vector<std::string> cells;
    for (const auto& r : rows)
        for (char c : r) cells.emplace_back(1, c);
    while (cells.size() < 48) cells.emplace_back("-");
    return cells;
}

inline protocol::ClassicWord target(std::string word, std::vector<int> cells) {
    protocol::ClassicWord w;
    w.word = std::move(word);
    for (int c : cells) w.indexes.push_back(std::to_string(c));
    return w;
}

inline protocol::JoinClassicGame fixtureLevel() {
    protocol::JoinClassicGame g;
    g.classic_keyword = "CATDOG";
    g.classic_boardletters = grid({"CAT-----", "DOG-----", "GOAT----"});
    g.classic_words = {"CAT", "DOG", "GOAT", "TOGA", "COG", "GOD", "TAG",
                       "COT", "ACT", "COAT", "DOT",  "COD", "CA"};
    g.classic_targetwords = {target("CAT", {0, 1, 2}), target("DOG", {8, 9, 10}),
                             target("GOAT", {16, 17, 18, 19})};
    g.classic_rarewords = {"TOGA"};
    return g;
}

class ClassicTest : public GameSceneTest {
  protected:
    void SetUp() override {
        openWorld("lexi-classic", 4242);
        Globals.eventSink = [this](std::string_view name, const Globals::EventParameters&) {
            events_.emplace_back(name);
        };
        registerScenes();
        startDriver();
        useGame({fixtureLevel(), fixtureLevel(), fixtureLevel()});
    }

    void TearDown() override { closeWorld(); }

    // The classic game in play, started from its first level.
    void useGame(std::vector<protocol::JoinClassicGame> levels) {
        Globals.CLMaxLevels = static_cast<int>(levels.size());
        Globals.setClassicGames(std::move(levels));
        Globals.CLcurrentLevel = 0;
        Globals.CLprevPoints = 0;
    }

    // Loads a level scene (the load happens at the end of a frame) and runs the scene's
    // first frame, in which its scripts start.
    void play(const char* scene = "ClassicGame") {
        ASSERT_TRUE(d().loadScene(scene));
        d().step();
        ASSERT_EQ(eng().sceneName(), scene);
    }

    ClassicGameSceneScript* timed() { return eng().findComponent<ClassicGameSceneScript>(); }
    ClassicGameSceneScriptUntimed* untimed() {
        return eng().findComponent<ClassicGameSceneScriptUntimed>();
    }
    ClassicLevelScript* level() { return eng().findComponent<ClassicLevelScript>(); }
    CLGuessLetterController* row() {
        engine::Object* o = eng().find("GuessLetters");
        return o ? o->getComponent<CLGuessLetterController>() : nullptr;
    }
    CLwordListScript* gridScript() {
        engine::Object* o = eng().find("wordlist_bg");
        return o ? o->getComponent<CLwordListScript>() : nullptr;
    }
    CLwordlistLetterScript* cell(int id) { return gridScript()->cell(id); }
    // The rack key whose letter is `letter` and that is still active.
    engine::Object* keyFor(const std::string& letter) {
        for (engine::Object* k : eng().findAllWithTag("tg_cltouchletter"))
            if (auto* s = k->getComponent<CLTouchLetterScript>())
                if (s->t && s->t->text() == letter) return k;
        return nullptr;
    }
    // Types `word` on the rack keys (code clicks of their buttons) and submits.
    void submit(const std::string& word) {
        row()->clear();
        for (char c : word) {
            engine::Object* k = keyFor(std::string(1, c));
            ASSERT_NE(k, nullptr) << "no active key " << c << " for " << word;
            k->getComponent<engine::ui::Button>()->click();
        }
        ASSERT_EQ(row()->GetWord(), word);
        ASSERT_TRUE(buttonNamed("SubmitButton")->click());
    }
    engine::ui::Button* buttonNamed(const char* name) {
        engine::Object* o = eng().find(name);
        return o ? o->getComponent<engine::ui::Button>() : nullptr;
    }
    std::string textOf(const char* name) {
        engine::Object* o = eng().find(name);
        auto* t = o ? o->getComponentInChildren<engine::ui::Text>(true) : nullptr;
        return t ? t->text() : "<none>";
    }
    std::string points() {
        engine::Object* o = eng().findWithTag("tg_points");
        return o ? o->getComponent<engine::ui::Text>()->text() : "<none>";
    }
    std::string infoText() { return textOf("InfoImage"); }
    float slider() {
        return eng().find("letterslider")->getComponent<engine::ui::Image>()->fillAmount();
    }
    int revealedCells() const {
        int n = 0;
        for (const auto& c : Globals.CLBoardletters)
            if (c.status == Globals::CL_LETTER_STATUS::REVEALED) ++n;
        return n;
    }
    const std::vector<std::string>& events() const { return events_; }

  private:
    std::vector<std::string> events_;
};

}  // namespace game::testing

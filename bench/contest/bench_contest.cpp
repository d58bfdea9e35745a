// Cost of one frame of the contest scene mid-play: the 19 cells, 60 word rows in the scrolling
// area (two of them open), the hint and guess rows, and a trace of 6 cells held with its
// arrows; stepped on the headless driver alone, and stepped and drawn offscreen at 632 x 1366
// pixels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/render/Offscreen.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"
#include "game/board/BoardPlay.h"
#include "game/board/letterControllerScript.h"
#include "game/contest/gameSceneScript2020.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/Globals.h"

namespace {

using game::Globals;

// A board and 60 words of 3 to 10 letters, longest first.
void fillBoard() {
    Globals.boardletters = {"Q", "Z", "R", "T", "R", "A", "V", "H", "O", "U",
                            "S", "E", "L", "E", "V", "A", "S", "T", "N"};
    const std::string letters = "HOUSETRAVLN";
    Globals.words.clear();
    for (int i = 0; i < 60; ++i) {
        // Integer division steps the length down evenly: i = 0 to 7 give 10 letters, i = 8 gives 9
        // (64 / 60 = 1), and i = 59 gives 3 (472 / 60 = 7).
        const std::size_t length = 10 - static_cast<std::size_t>(i) * 8 / 60;
        std::string w;
        // Steps of 3 through 11 distinct letters never repeat one within a word of at most 10, and
        // words of equal length start on different letters, so no two generated words are the
        // same. Word 1 starts at index 7 and reads ANUTVHSRLO.
        for (std::size_t k = 0; k < length; ++k) w += letters[(i * 7 + k * 3) % letters.size()];
        Globals.words.push_back(w);
    }
    Globals.words[0] = "HOUSE";
    // Cell numbers count from 1 while boardletters is indexed from 0: the H at index 7 is cell 8,
    // and the E at index 11 is cell 12.
    Globals.keywordpath = {8, 9, 10, 11, 12};
    Globals.keyword = "HOUSE";
    Globals.conquesttime = 600000, Globals.scoretime = 20000, Globals.ranktime = 20000;
    Globals.elapsedtime = 0;
    // The sum of the three phase times above: 600000 + 20000 + 20000.
    Globals.timeSum = 640000;
    Globals.targetPoint = 240;
    Globals.targetPlayer = "Ana";
}

// Holds the process-wide store, audio device and Globals as well as its own driver, so only one
// may exist at a time. Each benchmark run builds a fresh one outside the timed loop.
class ContestScene {
  public:
    ContestScene() {
        dir_ = std::filesystem::temp_directory_path() / "lexi-bench-contest";
        std::filesystem::create_directories(dir_);
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(dir_ / "prefs.sqlite"));
        Globals.resetForTests();
        engine::services::resetServicesToLocal();
        engine::audio::AudioDevice::setCurrent(
            std::make_unique<engine::audio::SilentAudioDevice>());
        game::registerScenes();
        driver_ = std::make_unique<engine::headless::Driver>();
        Globals.initialize();
        Globals.server = "http://127.0.0.1:1";  // nothing is posted while the trace is held
        // Filled after initialize() and before the scene loads, so the scene starts with this
        // board in place.
        fillBoard();
        driver_->loadScene("Game2020");
        driver_->step();
        // Two rows open, then a trace of six cells held: H O U S E and A below E.
        auto* script = driver_->engine().findComponent<game::contest::gameSceneScript2020>();
        if (script && script->play()) {
            script->play()->play("HOUSE");
            script->play()->play(Globals.words[1]);
        }
        driver_->advance(1.5);
        const std::vector<int> path = {8, 9, 10, 11, 12, 16};
        engine::Vec2 at = cellOnScreen(path[0]);
        driver_->pointerDown(at.x, at.y, 0);
        driver_->step();
        for (std::size_t k = 1; k < path.size(); ++k) {
            const engine::Vec2 to = cellOnScreen(path[k]);
            // Five hops of six moves, with a frame stepped after each move so the scene sees the
            // pointer along the way. Counting from 1 skips the point it already stands on, and i =
            // 6 lands exactly on the next cell.
            for (int i = 1; i <= 6; ++i) {
                const float t = static_cast<float>(i) / 6.0f;
                driver_->pointerMove(at.x + (to.x - at.x) * t, at.y + (to.y - at.y) * t, 0);
                driver_->step();
            }
            at = to;
        }
        // No pointerUp is sent, so the trace stays held through the measured frames. A count other
        // than 6 in the results means the setup did not select the whole path.
        traced_ = game::letterControllerScript::guessIdx.size();
    }
    ~ContestScene() {
        // The driver goes first, while the audio device and store its scene was built with are
        // still set; the folder goes last, after the shared store is let go.
        driver_.reset();
        engine::audio::AudioDevice::setCurrent(nullptr);
        engine::KeyValueStore::setShared(nullptr);
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    engine::headless::Driver& driver() { return *driver_; }
    std::size_t traced() const { return traced_; }

  private:
    engine::Vec2 cellOnScreen(int id) {
        // Layout is brought up to date on every call, so the point returned matches where the cell
        // is now. An id no cell carries gives a default Vec2.
        engine::ui::updateLayout(driver_->engine(), engine::ui::EventSystem::screenSize());
        for (engine::Object* o : driver_->engine().findAllWithTag("tg_letter"))
            if (auto* c = o->getComponent<game::letterControllerScript>())
                if (c->id == id) return engine::ui::screenPointOf(*o);
        return {};
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::headless::Driver> driver_;
    std::size_t traced_ = 0;
};

void BM_ContestFrameHeadless(benchmark::State& state) {
    ContestScene scene;
    for (auto _ : state) scene.driver().step();
    state.counters["traced_cells"] = static_cast<double>(scene.traced());
    state.counters["components"] = static_cast<double>(scene.driver().engine().componentCount());
}
BENCHMARK(BM_ContestFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_ContestFrameRendered(benchmark::State& state) {
    ContestScene scene;
    engine::render::OffscreenRenderer r(632, 1366);
    r.render(scene.driver().engine());  // fills the caches
    for (auto _ : state) {
        scene.driver().step();
        r.render(scene.driver().engine());
    }
    state.counters["traced_cells"] = static_cast<double>(scene.traced());
}
BENCHMARK(BM_ContestFrameRendered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Lexitorn in the browser: the same scenes and rules as the desktop program, on the page's
// canvas, WebAudio, localStorage and fetch. The page's address chooses what runs:
//   index.html                   the game from the home screen
//   ?scene=NAME                  the game from another scene
//   ?demo=1                      the demo classic level (?demo=untimed: without the clock)
//   ?script=1                    scripted play on virtual time through window.lexitorn(line):
//                                one command in, its JSON answer out (docs/scripting.md); it
//                                draws at 632 x 1366, or with &fit at the page's size
//   ?seed=N                      a fixed random seed
//   ?verbose                     the game's ordinary log lines (requests, answers) go to the
//                                console too; error lines always do
// The game's server is the page's own origin unless ?server=ADDRESS names another.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "apps/lexitorn/DesktopKeys.h"
#include "apps/lexitorn/StateDump.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/web/WebAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/headless/Driver.h"
#include "engine/headless/ScriptInterpreter.h"
#include "engine/net/RequestPump.h"
#include "engine/net/web/BlockingRequests.h"
#include "engine/render/web/BrowserInput.h"
#include "engine/render/web/CanvasRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/AnalyticsLog.h"
#include "game/state/Globals.h"
#include "game/state/Settings.h"

// clang-format off
// A parameter of the page's address, or null; malloc'd.
EM_JS(char*, lexi_page_param, (const char* name), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});
EM_JS(char*, lexi_page_origin, (), {
    const value = window.location.origin;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});
// The canvas as a PNG file the browser downloads (the desktop's F12 picture).
EM_JS(void, lexi_save_picture, (), {
    const canvas = document.getElementById("canvas");
    if (!canvas) return;
    const link = document.createElement("a");
    link.download = "lexitorn-" + new Date().toISOString().replace(/[:.]/g, "-") + ".png";
    link.href = canvas.toDataURL("image/png");
    link.click();
});
// The cost of the live frames so far, for the page and its benchmark: window.lexitornFrames
// holds the count, the milliseconds spent in them, when the first one was shown (ms since
// the page was opened), how many of them drew anything and how many device pixels they drew.
EM_JS(void, lexi_page_frame, (double ms, double pixels), {
    const f = window.lexitornFrames ||
        (window.lexitornFrames = { count: 0, ms: 0, first: performance.now(), drawn: 0, pixels: 0 });
    f.count += 1;
    f.ms += ms;
    if (pixels > 0) f.drawn += 1;
    f.pixels += pixels;
});
EM_JS(void, lexi_page_announce, (const char* text), {
    if (window.lexitornAnnounce) window.lexitornAnnounce(UTF8ToString(text));
});
EM_JS(void, lexi_page_ready, (int scripted), {
    if (scripted) window.lexitorn = (line) => Module.ccall("lexi_script", "string", ["string"], [line]);
    window.lexitornReady = true;
    document.dispatchEvent(new Event("lexitorn-ready"));
});
// clang-format on

namespace {

std::optional<std::string> takeText(char* raw) {
    if (!raw) return std::nullopt;
    std::string text(raw);
    std::free(raw);
    return text;
}

std::optional<std::string> pageParam(const char* name) {
    return takeText(lexi_page_param(name));
}

// The live game: real time, the page's input, a frame each time the browser shows one.
struct LiveGame {
    // The start, one short task a frame: the shared state's first set-up (its tables, the
    // stored player), the first scene built, its first step, then the frames drawn.
    enum class Start { State, Scene, Step, Running } start = Start::State;
    std::string scene;  // the scene last announced
    engine::Engine engine;
    engine::render::web::CanvasRenderer renderer;
    std::unique_ptr<engine::render::web::BrowserInput> input;
    double last = 0;
};

// Scripted play: the driver's engine on virtual time; each command's end is shown.
struct ScriptedGame {
    ScriptedGame(int width, int height) : driver(width, height) {}
    engine::headless::Driver driver;
    engine::headless::ScriptInterpreter script{driver};
    engine::render::web::CanvasRenderer renderer;
    // The page's own input still counts: a real tap is taken by the next command's frames.
    engine::render::web::BrowserInput input{driver.engine()};
    std::string answer;
    bool fit = false;  // drawn at the page's size
};

LiveGame* live = nullptr;
ScriptedGame* scripted = nullptr;

// A new image costs its frame at most this long; the rest wait for the next frames, so no
// task of the page's start holds the browser for long.
constexpr double kRasterBudgetMs = 4;

bool startScene();
void prepare();

// What a screen reader says when a scene comes: where the player is, and on a level's end
// how it went.
std::string sceneAnnouncement(const std::string& scene) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"StartNew", "Home screen"},
        {"Settings2020", "Settings"},
        {"Buy2020", "Coin store"},
        {"ClassicGame", "Classic level"},
        {"ClassicGameUntimed", "Classic level without timer"},
        {"ClassicLevelEndSuccess", "Level won"},
        {"ClassicLevelEndFail", "Level lost"},
        {"ClassicLevelEndUntimed", "Level done"},
        {"ClassicGameEnd", "Classic game over"},
        {"Game2020", "Contest"},
        {"gameSolo", "Practice board"},
        {"Tutorial2020", "Tutorial"},
        {"Globalrank2020", "Leaderboard"},
        {"Profile2020", "Profile"},
    };
    std::string text = scene;
    for (const auto& [name, said] : kNames)
        if (scene == name) text = said;
    if (scene.rfind("ClassicLevelEnd", 0) == 0 || scene == "ClassicGameEnd")
        text += ", score " + std::to_string(game::Globals.score);
    return text;
}

void liveFrame(void*) {
    if (!live) {
        prepare();
        live = new LiveGame();
        live->renderer.setRasterBudget(kRasterBudgetMs);
        live->input = std::make_unique<engine::render::web::BrowserInput>(live->engine);
        engine::net::ensureRequestPump(live->engine);
        lexitorn::installDesktopKeys(live->engine, [] { lexi_save_picture(); });
        lexi_page_ready(0);
        return;
    }
    LiveGame& g = *live;
    const engine::Vec2 size = g.renderer.pageSize();
    if (size.x != engine::Screen::width() || size.y != engine::Screen::height())
        engine::Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    switch (g.start) {
        case LiveGame::Start::State:
            // What the first scene's start would do first, in a task of its own.
            g.start = LiveGame::Start::Scene;
            game::Globals.initialize();
            return;
        case LiveGame::Start::Scene:
            g.start = LiveGame::Start::Step;
            if (!startScene()) emscripten_cancel_main_loop();
            return;
        case LiveGame::Start::Step:
        case LiveGame::Start::Running:
            break;
    }
    const double now = emscripten_get_now() / 1000.0;
    // The game's frame rate, as on the desktop: the browser's frames in between (60 or 120 a
    // second) are let go, within a few milliseconds of the browser's own timing.
    const double frame = 1.0 / std::max(1, engine::Screen::targetFrameRate());
    if (g.last > 0 && now - g.last < frame - 0.004) return;
    const double dt = g.last > 0 ? std::min(0.25, now - g.last) : 0.0;
    g.last = now;
    g.input->update();
    g.engine.step(dt);
    if (g.engine.sceneName() != g.scene) {
        g.scene = g.engine.sceneName();
        lexi_page_announce(sceneAnnouncement(g.scene).c_str());
    }
    // The scene's first step (its scripts start) and its first drawing are two tasks.
    if (g.start == LiveGame::Start::Step) {
        g.start = LiveGame::Start::Running;
        return;
    }
    const double pixels = g.renderer.renderIfChanged(g.engine);
    lexi_page_frame(emscripten_get_now() - now * 1000.0, pixels);
}

void applySettings() {
    game::Settings settings = game::Settings::defaults();
    const std::string server =
        pageParam("server").value_or(takeText(lexi_page_origin()).value_or(""));
    if (!server.empty())
        settings.mainServerURL = settings.regionalServerURL = settings.testServerURL = server;
    game::Settings::setCurrent(settings);
    game::Globals.applySettings(game::Settings::current());
    game::installAnalyticsLog(game::Settings::current());
    if (const auto seed = pageParam("seed")) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(seed->c_str(), &end, 10);
        if (end && *end == '\0') engine::Random::shared().seed(value);
    }
}

bool startScene() {
    if (const auto demo = pageParam("demo"))
        return game::scenes::startDemoClassicGame(*demo != "untimed");
    const std::string scene = pageParam("scene").value_or("StartNew");
    if (!engine::Scenes::has(scene)) {
        engine::log::error("No scene named " + scene);
        return false;
    }
    return engine::Engine::current().loadScene(scene);
}

// Error lines always reach the console; the ordinary ones (every request and answer) only
// when the address asks for them: the log's own verbose switch, as the desktop's --verbose.
// Ordinary lines go to the console's log and errors to its error stream.
void installLog(bool verbose) {
    engine::log::setVerbose(verbose);
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Error && !engine::log::verbose()) return;
        std::FILE* out = level == engine::LogLevel::Error ? stderr : stdout;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
}

// What both ways of running need before the first scene.
void prepare() {
    applySettings();
    game::registerScenes();
    engine::audio::AudioDevice::setCurrent(std::make_unique<engine::audio::WebAudioDevice>());
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lexi_script(const char* line) {
    if (!scripted) return "{\"ok\":false,\"error\":\"the page was not opened with ?script=1\"}";
    using Json = nlohmann::json;
    // A page that draws at its own size follows it, as the live game does.
    if (scripted->fit) {
        const engine::Vec2 size = scripted->renderer.pageSize();
        if (size.x != engine::Screen::width() || size.y != engine::Screen::height())
            engine::Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    scripted->input.update();
    const auto answer = scripted->script.execute(line ? line : "");
    scripted->answer =
        answer ? answer->dump(-1, ' ', false, Json::error_handler_t::replace) : std::string();
    scripted->renderer.renderIfChanged(scripted->driver.engine());
    return scripted->answer.c_str();
}

// Draws the scripted game's screen `frames` times; the milliseconds per drawing (the
// benchmark's render cost, with every image cached after the first).
extern "C" EMSCRIPTEN_KEEPALIVE double lexi_render_cost(int frames) {
    if (!scripted || frames < 1) return 0;
    scripted->renderer.render(scripted->driver.engine());
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) scripted->renderer.render(scripted->driver.engine());
    return (emscripten_get_now() - start) / frames;
}

int main() {
    installLog(pageParam("verbose").has_value());
    // The store is one localStorage item; its name comes from this folder.
    ::setenv("LEXITORN_DATA_DIR", "/lexitorn", 1);

    if (pageParam("script")) {
        prepare();
        // Answers come within the command that waits for them (see BlockingRequests.h).
        engine::net::setBlockingRequests(true);
        const bool fit = pageParam("fit").has_value();
        if (fit) {
            const engine::Vec2 size = engine::render::web::CanvasRenderer().pageSize();
            scripted = new ScriptedGame(static_cast<int>(size.x), static_cast<int>(size.y));
        } else {
            scripted = new ScriptedGame(632, 1366);
        }
        scripted->fit = fit;
        lexitorn::installDesktopKeys(scripted->driver.engine(), [] { lexi_save_picture(); });
        scripted->script.addCommand(
            "state", [](const engine::headless::ScriptInterpreter::Args& args, std::string_view) {
                if (!args.empty())
                    throw engine::headless::ScriptInterpreter::CommandFailed("usage: state");
                return lexitorn::sharedStateJson();
            });
        // The page is hidden or closed at any moment: the store is saved after each frame.
        scripted->driver.engine().addPhaseHook(engine::Phase::Render,
                                               [] { engine::KeyValueStore::shared().save(); });
        if (!startScene()) return 1;
        scripted->script.frame();
        scripted->renderer.render(scripted->driver.engine());
        lexi_page_ready(1);
        return 0;
    }

    // The live game is set up on the first frame and its scene built on the second, each a
    // short task of its own after the one that compiled the wasm.
    emscripten_set_main_loop_arg(liveFrame, nullptr, 0, false);
    return 0;
}

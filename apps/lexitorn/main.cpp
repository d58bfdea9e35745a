// The Lexitorn game for the desktop: a window, sound, and the scenes of the game; or, with
// --script / --headless, scripted play on virtual time; or, with --screenshot, one picture.
// `lexitorn --help` lists the options.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

#include "apps/lexitorn/DesktopKeys.h"
#include "apps/lexitorn/Options.h"
#include "apps/lexitorn/ScriptedPlay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Window.h"
#include "engine/services/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/AnalyticsLog.h"
#include "game/state/Globals.h"
#include "game/state/Settings.h"

namespace {

using lexitorn::Options;

int usageError(const std::string& message) {
    std::fprintf(stderr, "lexitorn: %s\nTry 'lexitorn --help' for the options.\n", message.c_str());
    return 2;
}

bool readable(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(in);
}

// Points the data folder, the settings and the shared state at what the options ask for.
// Settings are read here, after the command line, never before. Returns 0 or the exit code.
int applyOptions(const Options& o) {
    if (!o.dataDir.empty()) {
        std::error_code ec;
        const auto dir = std::filesystem::absolute(o.dataDir, ec);
        if (ec || (std::filesystem::create_directories(dir, ec), ec) ||
            !std::filesystem::is_directory(dir, ec))
            return usageError("cannot use the data folder " + o.dataDir);
        // The store, the device id and the settings search all read the data folder here.
        ::setenv("LEXITORN_DATA_DIR", dir.c_str(), 1);
    }
    std::optional<std::filesystem::path> file;
    if (!o.settings.empty())
        file = o.settings;
    else
        file = game::Settings::locate();
    if (file && !readable(*file))
        return usageError("cannot read the settings file " + file->string());
    game::Settings settings = file ? game::Settings::fromFile(*file) : game::Settings::defaults();
    if (file) engine::log::info("Settings read from " + file->string());
    if (!o.server.empty())
        settings.mainServerURL = settings.regionalServerURL = settings.testServerURL = o.server;
    // The shared state takes the server addresses, links and ad units from these settings;
    // the optional record of analytics events starts before anything is sent.
    game::Settings::setCurrent(settings);
    game::Globals.applySettings(game::Settings::current());
    game::installAnalyticsLog(game::Settings::current());
    game::Globals.Test = o.testMode;
    if (o.seed) engine::Random::shared().seed(*o.seed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = lexitorn::parseOptions(args);
    if (!parsed.error.empty()) return usageError(parsed.error);
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(lexitorn::usageText(), stdout);
        return 0;
    }
    // The debug lines only when asked for; error lines always.
    engine::log::setVerbose(options.verbose);
    if (const int rc = applyOptions(options); rc != 0) return rc;

    // The script file is checked before anything starts.
    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) return usageError("cannot read the script " + options.script);
    }

    // Upper-casing follows the player's language, as on a phone.
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale in the environment: keep the C locale.
    }

    game::registerScenes();
    if (!engine::Scenes::has(options.scene)) return usageError("no scene named " + options.scene);
    const bool untimed = options.scene == "ClassicGameUntimed";
    // Loads the first scene (at the end of the next frame).
    auto start = [&] {
        if (options.demo) return game::scenes::startDemoClassicGame(!untimed);
        return engine::Engine::current().loadScene(options.scene);
    };

    // Sound goes with a window; headless runs and pictures keep the silent device.
    if (options.screenshot.empty() && !options.headless)
        engine::audio::AudioDevice::setCurrent(engine::audio::SdlMixerAudioDevice::openOrSilent());

    int rc = 0;
    if (!options.script.empty()) {
        std::istream& in = options.script == "-" ? std::cin : scriptFile;
        rc = lexitorn::runScriptedPlay(options, in, start);
    } else if (!options.screenshot.empty()) {
        engine::Engine engine;
        engine::Screen::setSize(options.width, options.height);
        if (!start()) return 1;
        engine.advance(options.seconds);
        rc = engine::render::renderToPng(engine, options.width, options.height, options.screenshot)
                 ? 0
                 : 1;
    } else {
        engine::Engine engine;
        engine::render::WindowSettings settings;
        settings.software = options.software;
        engine::render::Window window(settings);
        if (!window.ok()) return 1;
        lexitorn::installDesktopKeys(engine, [] { lexitorn::saveScreenshotToDataFolder(); });
        // The game's own quit (the back key on the home screen) ends the loop too.
        engine.addPhaseHook(engine::Phase::Render, [&engine] {
            if (engine::services::quitRequested()) engine.requestQuit();
        });
        if (!start()) return 1;
        // Returns when the game quits or the window is closed.
        window.run(engine);
        engine::KeyValueStore::shared().save();
    }
    // Save the stored state before the engine (and with it every scene) goes.
    engine::KeyValueStore::setShared(nullptr);
    engine::audio::AudioDevice::setCurrent(nullptr);
    return rc;
}

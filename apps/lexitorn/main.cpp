// The Lexitorn game for the desktop: a window, sound, and the scenes of the game.
//
//   lexitorn                                  play in a window
//   lexitorn --screenshot out.png [--scene ClassicGame --demo] [--size 632x1366] [--seconds 2]
//                                             draw one scene without a display
#include <charconv>
#include <cstdio>
#include <cstring>
#include <locale>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Window.h"
#include "engine/services/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scenes/DemoClassicGame.h"
#include "game/scenes/SceneRegistry.h"

namespace {

constexpr const char* kUsage =
    "Usage: lexitorn [options]\n"
    "\n"
    "Plays Lexitorn in a window. The game talks to the game server named in the settings\n"
    "file (by default the reference server on http://127.0.0.1:8787).\n"
    "\n"
    "Options:\n"
    "  --screenshot PATH   draw a scene into a PNG file without opening a window, then quit\n"
    "  --scene NAME        the scene to start with (default StartNew)\n"
    "  --demo              with --scene ClassicGame or ClassicGameUntimed: play the built-in\n"
    "                      demo game from its first level\n"
    "  --size WxH          picture size for --screenshot (default 632x1366)\n"
    "  --seconds S         game time to run before the picture is taken (default 1)\n"
    "  --software          use SDL's software renderer for the window\n"
    "  --help              this text\n"
    "\n"
    "Environment: LEXITORN_DATA_DIR (saved state), LEXITORN_SETTINGS (settings file),\n"
    "LEXITORN_FONT_DIR (fonts).\n";

struct Options {
    std::string screenshot;
    std::string scene = "StartNew";
    int width = 632, height = 1366;
    double seconds = 1.0;
    bool software = false;
    bool demo = false;
};

bool parseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    return a.ec == std::errc{} && a.ptr == text.data() + x && b.ec == std::errc{} &&
           b.ptr == text.data() + text.size() && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// Returns 0 to go on, or the exit code.
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return -1;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--screenshot" && value(v)) {
            o.screenshot = v;
        } else if (a == "--scene" && value(v)) {
            o.scene = v;
        } else if (a == "--size" && value(v) && parseSize(v, o.width, o.height)) {
        } else if (a == "--seconds" && value(v)) {
            char* end = nullptr;
            const std::string s(v);
            o.seconds = std::strtod(s.c_str(), &end);
            if (end == s.c_str() || *end != '\0' || !(o.seconds >= 0) || o.seconds > 3600) {
                std::fprintf(stderr, "lexitorn: bad value for --seconds: %s\n", s.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "lexitorn: unknown or incomplete option: %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int rc = parseOptions(argc, argv, options); rc != 0) return rc < 0 ? 0 : rc;

    // Upper-casing follows the player's language, as on a phone.
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale in the environment: keep the C locale.
    }

    engine::Engine engine;
    game::registerScenes();
    if (!engine::Scenes::has(options.scene)) {
        std::fprintf(stderr, "lexitorn: no scene named %s\n", options.scene.c_str());
        return 2;
    }
    const bool untimed = options.scene == "ClassicGameUntimed";
    if (options.demo && !untimed && options.scene != "ClassicGame") {
        std::fprintf(stderr,
                     "lexitorn: --demo goes with --scene ClassicGame or ClassicGameUntimed\n");
        return 2;
    }
    // Loads the first scene (at the end of the next frame).
    auto start = [&] {
        if (options.demo) return game::scenes::startDemoClassicGame(!untimed);
        return engine.loadScene(options.scene);
    };

    int rc = 0;
    if (!options.screenshot.empty()) {
        engine::Screen::setSize(options.width, options.height);
        if (!start()) return 1;
        engine.advance(options.seconds);
        engine::render::OffscreenRenderer picture(options.width, options.height);
        if (!picture.ok()) {
            rc = 1;
        } else {
            picture.render(engine);
            rc = picture.savePng(options.screenshot) ? 0 : 1;
        }
    } else {
        engine::audio::AudioDevice::setCurrent(engine::audio::SdlMixerAudioDevice::openOrSilent());
        engine::render::WindowSettings settings;
        settings.software = options.software;
        engine::render::Window window(settings);
        if (!window.ok()) return 1;
        // The game's own quit (the back key on the home screen) ends the loop too.
        engine.addPhaseHook(engine::Phase::Render, [&engine] {
            if (engine::services::quitRequested()) engine.requestQuit();
        });
        if (!start()) return 1;
        window.run(engine);
    }
    // Save the stored state before the engine (and with it every scene) goes.
    engine::KeyValueStore::setShared(nullptr);
    engine::audio::AudioDevice::setCurrent(nullptr);
    return rc;
}

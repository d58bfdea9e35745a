#include "apps/lexitorn/ScriptedPlay.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/lexitorn/DesktopKeys.h"
#include "apps/lexitorn/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/headless/Driver.h"
#include "engine/headless/ScriptInterpreter.h"
#include "engine/net/WebRequests.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Window.h"
#include "engine/services/Platform.h"
#include "engine/storage/KeyValueStore.h"

namespace lexitorn {
namespace {

using engine::headless::ScriptInterpreter;
using Json = ScriptInterpreter::Json;

// The answers' own channel: the real standard output, while file descriptor 1 is pointed at
// standard error so that nothing else can reach the reader of the answers.
class AnswerChannel {
  public:
    AnswerChannel() {
        std::fflush(stdout);
        const int fd = ::dup(STDOUT_FILENO);
        if (fd >= 0) {
            out_ = ::fdopen(fd, "w");
            if (!out_) ::close(fd);
        }
        if (out_) ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~AnswerChannel() {
        if (out_) std::fclose(out_);
    }
    AnswerChannel(const AnswerChannel&) = delete;
    AnswerChannel& operator=(const AnswerChannel&) = delete;

    bool ok() const { return out_ != nullptr; }
    // False once the reader has gone.
    bool write(const Json& answer) {
        // Invalid UTF-8 from the game (a label, a log line) is replaced, never a failure.
        const std::string line = answer.dump(-1, ' ', false, Json::error_handler_t::replace);
        return std::fprintf(out_, "%s\n", line.c_str()) >= 0 && std::fflush(out_) == 0;
    }

  private:
    std::FILE* out_ = nullptr;
};

// While web requests are waiting, each frame gives them up to one frame of real time, so
// answers arrive as they would on a device while game time still moves only by commands.
void letRequestsProgress() {
    auto& requests = engine::net::WebRequests::shared();
    if (requests.pending() == 0) return;
    requests.waitForActivity(std::chrono::milliseconds(1000 / engine::Screen::targetFrameRate()));
}

}  // namespace

std::string saveScreenshotToDataFolder() {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "picture";
    if (const std::tm* t = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
    const auto dir = engine::KeyValueStore::dataDir();
    std::filesystem::path file = dir / ("screenshot-" + std::string(stamp) + ".png");
    std::error_code ec;
    for (int i = 2; std::filesystem::exists(file, ec) && i < 1000; ++i)
        file = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(i) + ".png");
    if (!engine::render::renderToPng(engine::Engine::current(), engine::Screen::width(),
                                     engine::Screen::height(), file.string()))
        return {};
    engine::log::info("Screenshot saved to " + file.string());
    return file.string();
}

int runScriptedPlay(const Options& options, std::istream& in, const std::function<bool()>& start) {
    // A reader that goes away ends the script like the end of its input, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    AnswerChannel answers;
    if (!answers.ok()) {
        std::fprintf(stderr, "lexitorn: cannot write the answers to standard output\n");
        return 1;
    }
    engine::headless::Driver driver(options.width, options.height);
    engine::Engine& engine = driver.engine();
    ScriptInterpreter script(driver);

    // With a window the frames are also shown, and closing it ends the script.
    std::optional<engine::render::Window> window;
    if (!options.headless) {
        engine::render::WindowSettings settings;
        settings.software = options.software;
        window.emplace(settings);
        if (!window->ok()) return 1;
        window->attach(engine);
        // The window's drawable size is the screen; the driver's size stands until then.
        window->pumpEvents(engine);
    }
    script.setBeforeFrame([&] {
        letRequestsProgress();
        if (window && !window->pumpEvents(engine)) engine.requestQuit();
    });
    installDesktopKeys(engine, [] { saveScreenshotToDataFolder(); });
    engine.addPhaseHook(engine::Phase::Render, [&engine] {
        if (engine::services::quitRequested()) engine.requestQuit();
    });

    script.addCommand("state", [](const ScriptInterpreter::Args& args, std::string_view) {
        if (!args.empty()) throw ScriptInterpreter::CommandFailed("usage: state");
        return sharedStateJson();
    });
    script.addCommand(
        "screenshot", [&engine](const ScriptInterpreter::Args& args, std::string_view) {
            if (args.size() != 1)
                throw ScriptInterpreter::CommandFailed("usage: screenshot FILE.png");
            if (!engine::render::renderToPng(engine, engine::Screen::width(),
                                             engine::Screen::height(), args[0]))
                throw ScriptInterpreter::CommandFailed("cannot write the picture " + args[0]);
            return Json{{"file", args[0]}};
        });

    if (!start()) return 1;
    script.frame();  // the first scene in place before the first command

    std::string line;
    while (!script.finished() && std::getline(in, line)) {
        const auto answer = script.execute(line);
        if (answer && !answers.write(*answer)) {
            engine::log::error("Script answers cannot be written; ending the script");
            break;
        }
    }
    engine::KeyValueStore::shared().save();
    return 0;
}

}  // namespace lexitorn

#pragma once
// The real game in a real window: a display of its own (Xvfb, which picks a free display
// number itself through -displayfd, so tests running side by side never share one), the game
// in scripted play with its window open on it, and real X key events sent through the XTEST
// extension by xdotool, as a keyboard would send them.
//
//   test::XDisplay display(dir.path());
//   if (!display.running()) GTEST_SKIP() << display.whyNot();
//   test::ScriptedGame game(dir.path() / "game", "", {"--demo"}, test::Screen::Window);
//   display.keys({"m", "u", "s"});
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/apps/lexitorn/ScriptedGame.h"

namespace test {

// The first `name` on PATH, or empty.
inline std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path file =
            std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (::access(file.c_str(), X_OK) == 0) return file.string();
        start = end + 1;
    }
    return {};
}

class XDisplay {
  public:
    // Starts Xvfb; once it answers, this process and every program it starts from then on
    // use it (DISPLAY), SDL draws there through X11 and plays no sound.
    explicit XDisplay(const std::filesystem::path& dir) : log_(dir / "xvfb.log") {
        std::filesystem::create_directories(dir);
        const std::string xvfb = onPath("Xvfb");
        if (xvfb.empty()) {
            why_ = "Xvfb is not installed (scripts/install-deps installs it)";
            return;
        }
        // Display number on standard output once the server takes clients.
        server_.emplace(std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0",
                                                 "1280x1280x24", "-nolisten", "tcp"},
                        log_);
        const auto line = server_->readLine(30s);
        if (!line || line->empty() || !std::isdigit(static_cast<unsigned char>((*line)[0]))) {
            why_ = "Xvfb cannot start: " + readFile(log_);
            return;
        }
        name_ = ":" + *line;
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The X11 video driver's D-Bus connection keeps a buffer until exit, which a
        // sanitizer build would report as a leak of the game.
        std::string lsan = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
        lsan += std::string(lsan.empty() ? "" : ":") + "suppressions=" LEXITORN_SOURCE_DIR
                                                       "/tests/apps/lexitorn/x11-leaks.supp";
        ::setenv("LSAN_OPTIONS", lsan.c_str(), 1);
    }
    ~XDisplay() {
        if (!server_) return;
        server_->signal(SIGTERM);
        if (!server_->wait(10s)) server_->kill();
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool running() const { return !name_.empty(); }
    const std::string& whyNot() const { return why_; }

    // Presses and releases each key in turn (X key names: "m", "Return", "Escape",
    // "BackSpace", "space", "F12") in the game's window, which gets the keyboard focus
    // first. True when xdotool did it.
    bool keys(const std::vector<std::string>& names) {
        std::vector<std::string> argv = {onPath("xdotool"),  "search",  "--classname", "^lexitorn$",
                                         "windowfocus",      "--sync",  "%1",          "key",
                                         "--clearmodifiers", "--delay", "20"};
        if (argv[0].empty()) {
            ADD_FAILURE() << "xdotool is not installed (scripts/install-deps installs it)";
            return false;
        }
        argv.insert(argv.end(), names.begin(), names.end());
        const std::filesystem::path log = log_.parent_path() / "xdotool.log";
        ChildProgram xdotool(std::move(argv), log);
        xdotool.closeInput();
        const auto rc = xdotool.wait(20s);
        if (rc != 0) {
            ADD_FAILURE() << "xdotool failed (" << rc.value_or(-2) << "): " << readFile(log);
            return false;
        }
        return true;
    }

  private:
    std::filesystem::path log_;
    std::optional<ChildProgram> server_;
    std::string name_, why_;
};

// Runs frames of the game one at a time (real time passing between them, so that X events
// sent just before can arrive) until `done` holds for an answer of `command`, at most
// `tries` times. Returns the last answer.
template <typename Done>
Json framesUntil(ScriptedGame& game, const std::string& command, Done done, int tries = 300) {
    Json answer;
    for (int i = 0; i < tries; ++i) {
        const Json frame = game.send("frames 1");
        if (frame.value("quit", false)) return frame;
        answer = game.send(command);
        if (done(answer)) return answer;
        std::this_thread::sleep_for(10ms);
    }
    return answer;
}

}  // namespace test

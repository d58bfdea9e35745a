#pragma once
// End-to-end runs of the real programs: the game `lexitorn --headless --script -` driven
// line by line over pipes, against the real `lexitorn-server` on a free port of 127.0.0.1.
// Every wait is bounded; a program still running when its object goes is killed.
//
//   test::TempDir data("lexitorn-e2e");
//   ReferenceServer server(data.path() / "server", 7);
//   ScriptedGame game(data.path() / "game", server.url());
//   game.ok("wait-scene StartNew 5");
//   game.ok("tap PlayClassicButton");
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

extern char** environ;

namespace test {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// A child process with standard input and output on pipes and standard error in a file. It
// is killed when the test process ends, however that happens.
class ChildProgram {
  public:
    ChildProgram(std::vector<std::string> argv, const std::filesystem::path& errorFile) {
        int in[2], out[2];
        // Close-on-exec: no other child may hold these ends open (the game would never see
        // the end of its input). dup2 below clears the flag on the child's own 0 and 1.
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]), close(in[1]);
            return;
        }
        const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Dies with the test: a test that crashes leaves no program behind.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (err >= 0) dup2(err, 2);
            execve(args[0], args.data(), environ);
            _exit(127);
        }
        if (err >= 0) close(err);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~ChildProgram() {
        closeInput();
        if (!wait(10s)) kill();
        if (out_ >= 0) close(out_);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return pid_ > 0; }

    bool writeLine(std::string_view line) {
        std::string text(line);
        text += '\n';
        std::size_t done = 0;
        while (in_ >= 0 && done < text.size()) {
            const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return in_ >= 0;
    }

    // The next line of standard output, or none when none came within `timeout` (or the
    // output ended).
    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (out_ < 0 || left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[65536];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                close(out_);
                out_ = -1;
                continue;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // The exit code once the program has ended within `timeout` (-1 when it died of a
    // signal); none while it still runs.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        if (exitCode_) return exitCode_;
        if (pid_ <= 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return exitCode_;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    void signal(int sig) {
        if (pid_ > 0 && !exitCode_) ::kill(pid_, sig);
    }
    void kill() {
        signal(SIGKILL);
        wait(5s);
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
    std::optional<int> exitCode_;
};

inline std::string gameBinary() {
    return LEXITORN_BINARY_DIR "/apps/lexitorn/lexitorn";
}
inline std::string serverBinary() {
    return LEXITORN_BINARY_DIR "/apps/lexitorn-server/lexitorn-server";
}

// The reference server on a free port of 127.0.0.1 with its own data folder and seed.
class ReferenceServer {
  public:
    ReferenceServer(const std::filesystem::path& dataDir, std::uint64_t seed,
                    std::vector<std::string> extra = {})
        : log_(dataDir / "server.log") {
        std::filesystem::create_directories(dataDir);
        std::vector<std::string> argv = {
            serverBinary(),   "--listen", "127.0.0.1:0",        "--data",
            dataDir.string(), "--seed",   std::to_string(seed), "--quiet"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        program_.emplace(std::move(argv), log_);
        // The first line names the address: "... listening on http://127.0.0.1:PORT".
        if (const auto line = program_->readLine(30s)) {
            const auto colon = line->rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(line->c_str() + colon + 1);
        }
    }
    ~ReferenceServer() { stop(); }

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string log() const { return readFile(log_); }
    void stop() {
        if (!program_) return;
        program_->signal(SIGTERM);
        if (!program_->wait(10s)) program_->kill();
        program_.reset();
    }

  private:
    std::filesystem::path log_;
    std::optional<ChildProgram> program_;
    int port_ = 0;
};

// Where the game draws: offscreen, or in a window on the display DISPLAY names.
enum class Screen { Headless, Window };

// The game in scripted play on its own data folder, against `serverUrl` (empty: the server
// of the settings). Its standard error (kept in a file beside the data folder) has every
// log line: it runs with --verbose.
class ScriptedGame {
  public:
    ScriptedGame(const std::filesystem::path& dataDir, const std::string& serverUrl,
                 std::vector<std::string> extra = {}, Screen screen = Screen::Headless)
        : log_(dataDir.parent_path() / (dataDir.filename().string() + ".log")) {
        std::filesystem::create_directories(dataDir);
        std::vector<std::string> argv = {gameBinary(), "--script", "-", "--data", dataDir.string()};
        if (screen == Screen::Headless) argv.push_back("--headless");
        // The debug lines too, for the log a failed command shows.
        argv.push_back("--verbose");
        if (!serverUrl.empty()) argv.insert(argv.end(), {"--server", serverUrl});
        // A seed of its own unless the test gives one.
        if (std::find(extra.begin(), extra.end(), "--seed") == extra.end())
            argv.insert(argv.end(), {"--seed", "11"});
        argv.insert(argv.end(), extra.begin(), extra.end());
        program_.emplace(std::move(argv), log_);
    }

    // Sends one command and returns its answer; {"ok":false,"error":"no answer"} when no
    // line came within `timeout` or the line is not JSON.
    Json send(std::string_view command, std::chrono::milliseconds timeout = 60s) {
        if (!program_->writeLine(command)) return {{"ok", false}, {"error", "game input closed"}};
        const auto line = program_->readLine(timeout);
        if (!line) return {{"ok", false}, {"error", "no answer"}};
        Json answer = Json::parse(*line, nullptr, false);
        if (answer.is_discarded()) return {{"ok", false}, {"error", "not JSON: " + *line}};
        return answer;
    }
    // Sends a command that must succeed (a test failure with the answer otherwise).
    Json ok(std::string_view command, std::chrono::milliseconds timeout = 60s) {
        Json answer = send(command, timeout);
        EXPECT_EQ(answer.value("ok", false), true)
            << command << " -> " << answer.dump() << "\n--- log ---\n"
            << lastLog();
        return answer;
    }
    // Sends a command that must fail; returns the error.
    std::string fails(std::string_view command) {
        const Json answer = send(command);
        EXPECT_EQ(answer.value("ok", true), false) << command << " -> " << answer.dump();
        return answer.value("error", "");
    }

    // Ends the input and returns the exit code (-2 when the game did not end in time).
    int finish() {
        program_->closeInput();
        return program_->wait(30s).value_or(-2);
    }
    std::optional<std::string> nextLine(std::chrono::milliseconds timeout) {
        return program_->readLine(timeout);
    }
    std::string log() const { return readFile(log_); }

  private:
    std::string lastLog() const {
        const std::string all = log();
        return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
    }
    std::filesystem::path log_;
    std::optional<ChildProgram> program_;
};

// Waits for the home screen; true when it is the one that joins games on the server (the
// stand-in home screen of early versions has no contest button).
inline bool homeScreenJoins(ScriptedGame& game) {
    game.ok("wait-scene StartNew 10");
    return game.send("find PlayContestButton").value("ok", false);
}

// The commands that join a solo game from the home screen and start its countdown (the
// opening dialog's OK), as a player would.
inline const std::vector<std::string> kStartSoloGame = {
    "wait-scene StartNew 10",
    "tap PlaySoloButton",
    "wait-scene gameSolo 15",
    "wait 1",            // the opening dialog has come in
    "tap DialogButton",  // its OK starts the countdown
    "wait 0.5"};

// Plays the classic level on screen by typing each target word not yet found through the
// rack keys (a letter key presses the first rack key showing it) and Enter. Returns the
// words typed.
inline std::vector<std::string> typeTargetWords(ScriptedGame& game) {
    std::vector<std::string> typed;
    const Json state = game.ok("state");
    for (const auto& w : state.value("classic_targetwords", Json::array())) {
        if (w.value("found", false)) continue;
        const std::string word = w.value("word", "");
        for (char c : word) game.ok(std::string("key ") + static_cast<char>(std::tolower(c)));
        game.ok("key enter");
        typed.push_back(word);
    }
    return typed;
}

}  // namespace test

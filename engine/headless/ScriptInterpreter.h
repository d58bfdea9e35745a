#pragma once
// Scripted play: one command per line, each answered by one JSON object. The interpreter
// drives a headless Driver on virtual time: game time passes only while a command runs
// frames (frames, wait, wait-scene, and the frames a tap, drag, key or type needs).
//
// Built-in commands (TARGET: see Targets.h):
//   scene                       the loaded scene
//   frames N                    N frames
//   wait SECONDS                frames until SECONDS of game time have passed
//   wait-scene NAME TIMEOUT     frames until NAME is loaded and has run a frame, or fail
//                               after TIMEOUT seconds
//   tap TARGET                  pointer down, a frame, up, a frame at the target's centre
//   tap-tag TAG [INDEX]         tap tag:TAG:INDEX
//   drag TARGET TARGET...       down on the first, moves through the others, up on the last
//   key NAME                    escape enter backspace space tab delete left right home end
//                               f12, or a letter a-z (typed as text)
//   type TEXT                   TEXT into the focused input field
//   text TARGET                 the text of the target's first label
//   find TARGET                 path, active flag and screen rectangle
//   tree                        every object in draw order: name, tag, active, text, rect,
//                               children
//   log N                       the last N log lines
//   quit                        ends the script
// The program adds its own (state, screenshot) with addCommand().
//
// Answers: {"ok":true,...} or {"ok":false,"error":"..."}; a failed command changes nothing
// beyond the frames it ran. Blank lines and lines starting with '#' are not commands and get
// no answer. The interpreter never writes to stdout itself.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/headless/Driver.h"

namespace engine::headless {

class ScriptInterpreter {
  public:
    using Json = nlohmann::json;
    using Args = std::vector<std::string>;
    // A command: `args` are the words after the command's name (double quotes group words),
    // `rest` is the raw text after the name. Returns the answer's fields ("ok" is added);
    // throws CommandFailed (or any std::exception) to fail with its message.
    using Handler = std::function<Json(const Args& args, std::string_view rest)>;
    struct CommandFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // How many log lines `log N` can return.
    static constexpr std::size_t kLogLines = 2000;

    explicit ScriptInterpreter(Driver& driver);
    // Puts back the log sink that was there before.
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // Runs one line; the answer, or none for a blank or comment line.
    std::optional<Json> execute(std::string_view line);

    // Adds a command, or replaces the one of that name.
    void addCommand(std::string name, Handler handler);
    // Runs before every frame the interpreter steps (the program lets waiting web requests
    // make progress there).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

    // True after `quit`, or once the engine was asked to quit during a frame.
    bool finished() const { return finished_; }
    Driver& driver() { return driver_; }

    // One frame of 1 / target frame rate; false (and no frame) once finished().
    bool frame();
    // Frames until `seconds` of game time have passed or finished(); the seconds run.
    double runFor(double seconds);

    // The last `n` log lines (at most kLogLines), oldest first; error lines start "error: ".
    std::vector<std::string> lastLogLines(std::size_t n) const;

    // Splits a command line into words; "..." groups words (\" and \\ inside).
    static Args splitWords(std::string_view line);

  private:
    void addBuiltins();
    // A frame of `dt` seconds; false (and no frame) once finished().
    bool step(double dt);
    // The object `target` names, active or not; throws when there is none.
    Object& objectTarget(const std::string& target);
    Json tapAt(Vec2 point);

    Driver& driver_;
    std::map<std::string, Handler, std::less<>> commands_;
    std::function<void()> beforeFrame_;
    bool finished_ = false;
    std::int64_t loadFrame_ = 0;  // the frame at whose end the last scene load happened
    std::deque<std::string> log_;
    log::Sink previousSink_;
};

}  // namespace engine::headless

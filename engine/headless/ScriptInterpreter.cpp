/*
 * Turns lines of text into commands that drive a headless game, and answers them with JSON.
 * execute() splits a line into a name and arguments, runs the handler stored under that name, and
 * turns an exception into an answer with ok false and the message. Handlers that let time pass go
 * through step(), or through frame() and runFor(), which end in it. step() sets finished_ once the
 * engine asks to quit, and from then on runs no more frames. The constructor also hooks the log
 * and the engine's scene unloading, for `log` and `wait-scene`.
 */
#include "engine/headless/ScriptInterpreter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/headless/Targets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::headless {
namespace {

using Json = ScriptInterpreter::Json;
using Failed = ScriptInterpreter::CommandFailed;

// Upper bounds that keep a mistyped number from running the game for hours.
constexpr long kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 24 * 3600;
// Pointer moves between two targets of a drag.
constexpr int kDragSteps = 4;

// Both limits are inclusive and count words after splitting, so a quoted name with blanks in it is
// one argument.
void needArgs(const ScriptInterpreter::Args& args, std::size_t min, std::size_t max,
              const char* usage) {
    if (args.size() < min || args.size() > max) throw Failed(std::string("usage: ") + usage);
}

// The whole text must be a number: "12x" fails because parsing stops before its end, and a value
// too large for a long fails through r.ec. Zero is accepted.
long parseCount(const std::string& text, const char* what) {
    long n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || n < 0 || n > kMaxFrames)
        throw Failed(std::string("bad ") + what + ": " + text);
    return n;
}

double parseSeconds(const std::string& text) {
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // The empty text needs its own test, since strtod then stops at the start, which is also the
    // end. Writing !(s >= 0) rather than s < 0 also turns away NaN; infinity fails the upper
    // bound.
    if (text.empty() || end != text.c_str() + text.size() || !(s >= 0) || s > kMaxSeconds)
        throw Failed("bad number of seconds: " + text);
    return s;
}

// Each number is rounded by itself, so x plus width can be a pixel off the rounded right edge: x
// 10.4 and width 10.4 give 10 and 10, while the edge at 20.8 would round to 21.
Json rectJson(const ui::Rect& r) {
    return Json::array(
        {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)});
}

Json pointJson(Vec2 p) {
    return Json::array({std::lround(p.x), std::lround(p.y)});
}

// The object as `tree` lists it, with its subtree (on a current layout).
Json treeNode(const Object& o) {
    Json node = {{"name", o.name()},
                 {"tag", o.tag()},
                 {"active", o.activeInHierarchy()},
                 {"rect", rectJson(screenRectOf(o, true))}};
    // Looks at this object's own components, so a button's caption appears on the child that holds
    // it; the `text` command searches the descendants too.
    if (const auto* text = o.getComponent<ui::Text>()) node["text"] = text->text();
    Json children = Json::array();
    // A destroyed child stays in its parent's list until the end of the frame, so it has to be
    // skipped here.
    for (const auto& child : o.children())
        if (!child->isDestroyed()) children.push_back(treeNode(*child));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

struct KeyName {
    const char* name;
    Key key;
};
// Names are lower case because `key` lowers its argument before comparing. Letters need no entry:
// letterKey() handles names of one character.
constexpr KeyName kKeys[] = {
    {"escape", Key::Escape}, {"enter", Key::Enter}, {"backspace", Key::Backspace},
    {"space", Key::Space},   {"tab", Key::Tab},     {"delete", Key::Delete},
    {"left", Key::Left},     {"right", Key::Right}, {"home", Key::Home},
    {"end", Key::End},       {"f12", Key::F12},
};

}  // namespace

ScriptInterpreter::ScriptInterpreter(Driver& driver) : driver_(driver) {
    // The sink holds `this`, so the interpreter must stay at its address while the sink is
    // installed. Lines are passed on first and then kept, the oldest dropped beyond kLogLines.
    previousSink_ = log::setSink([this](LogLevel level, std::string_view text) {
        if (previousSink_)
            previousSink_(level, text);
        else
            log::toStderr(level, text);
        log_.push_back((level == LogLevel::Error ? "error: " : "") + std::string(text));
        if (log_.size() > kLogLines) log_.pop_front();
    });
    // A scene counts as loaded once a frame has run after its load, so that its scripts
    // have started.
    driver.engine().addSceneUnloadHook([this] { loadFrame_ = driver_.engine().frameCount(); });
    addBuiltins();
}

// Puts back the sink found at construction. Other sinks or captures installed meanwhile must
// therefore end first, in reverse order of their start.
ScriptInterpreter::~ScriptInterpreter() {
    log::setSink(std::move(previousSink_));
}

// A name already in use gets the new handler, so a command added after construction can replace a
// built-in one.
void ScriptInterpreter::addCommand(std::string name, Handler handler) {
    commands_[std::move(name)] = std::move(handler);
}

// Oldest line first. Asking for more lines than are held gives those there are.
std::vector<std::string> ScriptInterpreter::lastLogLines(std::size_t n) const {
    n = std::min(n, log_.size());
    return {log_.end() - static_cast<std::ptrdiff_t>(n), log_.end()};
}

// A quote counts only at the start of a word: a"b c" gives the words a"b and c". Inside quotes a
// backslash keeps the next character as it is, so \" is a quote and \n is just n. A pair of quotes
// with nothing between gives an empty word, and an unclosed quote runs to the end of the line.
ScriptInterpreter::Args ScriptInterpreter::splitWords(std::string_view line) {
    Args words;
    std::size_t i = 0;
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        // Blanks at the end of the line lead here; without this check line[i] would be read past
        // the end.
        if (i == line.size()) break;
        std::string word;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                word += line[i];
            }
            ++i;  // the closing quote (or the end)
        } else {
            while (i < line.size() && !blank(line[i])) word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Gives no answer for a blank line or one that starts with #. The handler gets the arguments both
// as words and as the raw rest of the line, trimmed at both ends.
std::optional<Json> ScriptInterpreter::execute(std::string_view line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#') return std::nullopt;
    line.remove_prefix(start);
    const auto nameEnd = std::min(line.find_first_of(" \t"), line.size());
    const std::string name(line.substr(0, nameEnd));
    std::string_view rest = line.substr(nameEnd);
    if (const auto r = rest.find_first_not_of(" \t"); r != std::string_view::npos)
        rest.remove_prefix(r);
    else
        rest = {};

    Json answer;
    const auto it = commands_.find(name);
    if (it == commands_.end()) {
        answer = {{"ok", false}, {"error", "unknown command: " + name}};
    } else {
        try {
            Json fields = it->second(splitWords(rest), rest);
            answer = {{"ok", true}};
            // The handler's fields are copied after ok is set, so a field named "ok" would replace
            // it. A result that is not an object adds nothing.
            if (fields.is_object())
                for (auto& [key, value] : fields.items()) answer[key] = value;
        } catch (const std::exception& e) {
            answer = {{"ok", false}, {"error", e.what()}};
        }
    }
    // Failed answers carry this too, so a caller learns of the game's end from whichever command
    // comes next.
    if (finished_ && name != "quit") answer["quit"] = true;
    return answer;
}

bool ScriptInterpreter::frame() {
    return step(1.0 / Screen::targetFrameRate());
}

// Returns false only when the game had already ended before the call. The frame in which the game
// asks to quit still counts as run.
bool ScriptInterpreter::step(double dt) {
    if (finished_) return false;
    if (beforeFrame_) beforeFrame_();
    driver_.engine().step(dt);
    if (driver_.engine().quitRequested()) finished_ = true;
    return true;
}

// The last frame is shortened to fit: 0.05 s at 30 frames per second is one frame of 0.0333 s and
// one of 0.0167 s. The result is the time that really passed, which is less than asked when the
// game ends on the way.
double ScriptInterpreter::runFor(double seconds) {
    Engine& engine = driver_.engine();
    const double begin = engine.time();
    while (true) {
        const double left = seconds - (engine.time() - begin);
        // Frames shorter than a microsecond are rounding, not time.
        if (left <= 1e-6 || !step(std::min(left, 1.0 / Screen::targetFrameRate()))) break;
    }
    return engine.time() - begin;
}

// The scene owns the object, so use the reference before running another frame, which may free it.
Object& ScriptInterpreter::objectTarget(const std::string& target) {
    const TargetMatch m = findTarget(driver_.engine(), target, true);
    if (!m.ok()) throw Failed(m.error);
    if (m.isPoint) throw Failed("\"" + target + "\" is a pixel, not an object");
    return *m.object;
}

// Press and release fall in separate frames, so scripts see the button held for one frame. The
// answer shows the rounded point, while the press uses the exact one.
Json ScriptInterpreter::tapAt(Vec2 point) {
    driver_.pointerDown(point.x, point.y);
    frame();
    driver_.pointerUp(point.x, point.y);
    frame();
    return {{"at", pointJson(point)}};
}

void ScriptInterpreter::addBuiltins() {
    // The engine outlives the interpreter, which holds these commands.
    Engine& engine = driver_.engine();

    // The pixel a tap or a drag uses for `target`, after checking that a press there
    // reaches it.
    auto pressPoint = [&engine](const std::string& target) {
        const TargetMatch m = findTarget(engine, target);
        if (!m.ok()) throw Failed(m.error);
        // A target given as a pixel is used as it stands, without the checks below.
        if (m.isPoint) return m.point;
        // The screen's far edges are excluded: at a width of 1265, x = 1264.9 is on the screen and
        // 1265 is off it.
        const Vec2 p = tapPointOf(*m.object);
        if (!(p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) &&
              p.y < static_cast<float>(Screen::height())))
            throw Failed("\"" + target + "\" is off the screen");
        if (Object* top = coveringObject(engine, *m.object, p))
            throw Failed("\"" + target + "\" is covered by \"" + pathOf(*top) + "\"");
        return p;
    };

    addCommand("scene", [&engine](const Args& args, std::string_view) {
        needArgs(args, 0, 0, "scene");
        return Json{{"scene", engine.sceneName()}, {"time", engine.time()}};
    });
    addCommand("frames", [this, &engine](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "frames N");
        const long n = parseCount(args[0], "frame count");
        // Counts frames that ran: if the game quits during the third of five, the fourth call
        // returns false and the answer says 3.
        long run = 0;
        while (run < n && frame()) ++run;
        return Json{{"frames", run}, {"time", engine.time()}};
    });
    addCommand("wait", [this, &engine](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "wait SECONDS");
        const double ran = runFor(parseSeconds(args[0]));
        return Json{{"waited", ran}, {"time", engine.time()}};
    });
    addCommand("wait-scene", [this, &engine](const Args& args, std::string_view) {
        needArgs(args, 2, 2, "wait-scene NAME TIMEOUT_SECONDS");
        const double timeout = parseSeconds(args[1]);
        const double begin = engine.time();
        auto loaded = [&] {
            // The name alone is not enough: a reload of the same scene keeps the name while the
            // load is pending, and loadFrame_ makes sure a frame has run since the old scene was
            // unloaded.
            return engine.sceneName() == args[0] && !engine.sceneLoadPending() &&
                   engine.frameCount() > loadFrame_;
        };
        // With a timeout of 0 no frame runs and the present state decides.
        while (!loaded() && engine.time() - begin < timeout && frame()) {
        }
        if (!loaded() && finished_)
            throw Failed("the game ended before scene " + args[0] + " was loaded");
        if (!loaded())
            throw Failed("timeout: scene " + args[0] + " not loaded after " + args[1] +
                         " s (the scene is " + engine.sceneName() + ")");
        return Json{{"scene", engine.sceneName()}, {"waited", engine.time() - begin}};
    });
    // pressPoint is captured by value because the local lambda is gone once addBuiltins() returns.
    addCommand("tap", [this, pressPoint](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "tap TARGET");
        return tapAt(pressPoint(args[0]));
    });
    addCommand("tap-tag", [this, pressPoint](const Args& args, std::string_view) {
        needArgs(args, 1, 2, "tap-tag TAG [INDEX]");
        // `tap-tag Card 2` becomes the target tag:Card:2; without an index the 0 is filled in.
        return tapAt(pressPoint("tag:" + args[0] + ":" + (args.size() > 1 ? args[1] : "0")));
    });
    addCommand("drag", [this, pressPoint](const Args& args, std::string_view) {
        if (args.size() < 2) throw Failed("usage: drag TARGET TARGET...");
        std::vector<Vec2> points;
        // All points are found before the press. A bad target thus fails with no pointer left
        // down, and objects that move during the drag do not change its path.
        for (const auto& target : args) points.push_back(pressPoint(target));
        driver_.pointerDown(points[0].x, points[0].y);
        frame();
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int s = 1; s <= kDragSteps; ++s) {
                // Steps start at 1 because the pointer is already at the first point: from x = 100
                // to 300 the moves go to 150, 200, 250 and 300. A drag between two targets takes
                // six frames, and each further target adds four.
                const float t = static_cast<float>(s) / kDragSteps;
                const Vec2 p = points[i - 1] + (points[i] - points[i - 1]) * t;
                driver_.pointerMove(p.x, p.y);
                frame();
            }
        driver_.pointerUp(points.back().x, points.back().y);
        frame();
        Json path = Json::array();
        for (const Vec2 p : points) path.push_back(pointJson(p));
        return Json{{"path", path}};
    });
    addCommand("key", [this](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "key NAME");
        std::string name = args[0];
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Key key = name.size() == 1 ? letterKey(name[0]) : Key::Unknown;
        if (key == Key::Unknown) {
            const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [&](const KeyName& kn) { return name == kn.name; });
            if (k == std::end(kKeys)) throw Failed("unknown key: " + args[0]);
            key = k->key;
        }
        // The key as a keyboard gives it: down, the text it types (a letter, or the space
        // bar's blank), up. A window passes the same events on.
        driver_.keyDown(key);
        // The name was lowered above, so `key A` types "a".
        if (letterOf(key) != 0) driver_.typeText(name);
        if (key == Key::Space) driver_.typeText(" ");
        frame();
        driver_.keyUp(key);
        frame();
        return Json{{"key", name}};
    });
    addCommand("type", [this, &engine](const Args&, std::string_view rest) {
        auto* events = engine.findService<ui::EventSystem>();
        if (!events || !events->focusedField()) throw Failed("no input field has the focus");
        if (rest.empty()) throw Failed("usage: type TEXT");
        // Sends the raw rest of the line, so quotes, backslashes and repeated blanks inside it are
        // typed as written.
        driver_.typeText(rest);
        frame();
        // Asked for again because the frame may have moved the focus or removed the field; with no
        // field left the answer carries no text.
        const auto* field = events->focusedField();
        return field ? Json{{"text", field->text()}} : Json::object();
    });
    addCommand("text", [this](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "text TARGET");
        const Object& o = objectTarget(args[0]);
        const auto* label = o.getComponentInChildren<ui::Text>(true);
        if (!label) throw Failed("\"" + args[0] + "\" has no label");
        return Json{{"text", label->text()}};
    });
    addCommand("find", [&engine](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "find TARGET");
        const TargetMatch m = findTarget(engine, args[0], true);
        if (!m.ok()) throw Failed(m.error);
        if (m.isPoint) {
            auto* hit = engine.service<ui::EventSystem>().raycast(m.point);
            return Json{{"at", pointJson(m.point)},
                        {"hit", hit ? Json(pathOf(hit->object())) : Json(nullptr)}};
        }
        const Object& o = *m.object;
        return Json{{"path", pathOf(o)},
                    {"active", o.activeInHierarchy()},
                    {"rect", rectJson(screenRectOf(o))}};
    });
    addCommand("tree", [&engine](const Args& args, std::string_view) {
        needArgs(args, 0, 0, "tree");
        updateLayout(engine);  // once for the whole tree
        Json roots = Json::array();
        for (const Object* r : rootsInDrawOrder(engine)) roots.push_back(treeNode(*r));
        return Json{{"scene", engine.sceneName()},
                    {"screen", {Screen::width(), Screen::height()}},
                    {"children", std::move(roots)}};
    });
    addCommand("log", [this](const Args& args, std::string_view) {
        needArgs(args, 1, 1, "log N");
        return Json{
            {"lines", lastLogLines(static_cast<std::size_t>(parseCount(args[0], "line count")))}};
    });
    addCommand("quit", [this](const Args& args, std::string_view) {
        needArgs(args, 0, 0, "quit");
        // Runs no frame itself: the flag makes the next step() return false, which also ends the
        // loops in `frames` and `wait`.
        finished_ = true;
        return Json::object();
    });
}

}  // namespace engine::headless

// The script interpreter over the headless driver: targets, taps through the event system,
// drags, keys and typing, virtual time, and the answers of failed commands.
#include "engine/headless/ScriptInterpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using Json = headless::ScriptInterpreter::Json;
using Log = std::vector<std::string>;

namespace {

// Writes "name:event" for each pointer event.
struct Recorder : Component {
    // Must be set before the first pointer event, as the handlers use it unchecked; the pointed-to
    // log belongs to the test.
    Log* log = nullptr;
    void onPointerDown(const PointerEvent&) override { log->push_back(object().name() + ":down"); }
    void onPointerUp(const PointerEvent&) override { log->push_back(object().name() + ":up"); }
    void onPointerEnter(const PointerEvent&) override {
        log->push_back(object().name() + ":enter");
    }
};

// Counts the frames in which the back key went down, as a scene script would see them.
struct BackKeyWatcher : Component {
    int presses = 0;
    void update() override {
        if (engine().input().keyDown(Key::Escape)) ++presses;
    }
};

// One pixel is one canvas unit on the driver's default screen; the canvas origin is the
// screen centre, y up.
Object* box(Object* parent, std::string name, Vec2 pos, Vec2 size) {
    Object* o = createObject(std::move(name), parent);
    o->addComponent<Image>();
    RectTransform& rt = rectTransformOf(*o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return o;
}

// The listener keeps a reference to clicks, so the counter has to outlive the button.
Button* button(Object* parent, std::string name, Vec2 pos, int& clicks) {
    Object* o = box(parent, std::move(name), pos, {200, 100});
    auto* b = o->addComponent<Button>();
    b->onClick().addListener([&clicks] { ++clicks; });
    Object* label = createObject("Text", o);
    label->addComponent<Text>()->setText("Press " + o->name());
    rectTransformOf(*label).fitToParent();
    // The label covers the whole button. Without this it could be the first thing hit by a press
    // at the centre, in place of the button's image.
    label->getComponent<Text>()->setRaycastTarget(false);
    return b;
}

class Interpreter : public ::testing::Test {
  protected:
    Json run(const std::string& line) {
        auto answer = script_.execute(line);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(answer.has_value()) << line;
        return answer.value_or(Json());
    }
    std::string error(const std::string& line) {
        const Json a = run(line);
        // A command that should fail must still answer, with "ok" false and the reason in "error".
        EXPECT_EQ(a["ok"], false) << line << " -> " << a.dump();
        return a.value("error", "");
    }

    // Declared before script_, which is built from it; members are destroyed in reverse, so the
    // driver outlasts the interpreter.
    headless::Driver driver_;
    headless::ScriptInterpreter script_{driver_};
};

TEST_F(Interpreter, TapsReachTheTargetOrSayWhatCoversIt) {
    int left = 0, right = 0;
    Object* canvas = createCanvas("Main");
    button(canvas, "Left", {-300, 0}, left);
    button(canvas, "Right", {300, 0}, right);
    Object* cover = box(canvas, "Cover", {300, 0}, {400, 400});
    driver_.step();

    // The canvas centre is at pixel (633, 1366), so a button at x = -300 is tapped at 633 - 300 =
    // 333.
    EXPECT_EQ(run("tap Left")["at"], Json::array({333, 1366}));
    EXPECT_EQ(left, 1);
    // Both centres are at x = 300 and the cover was created later, so it lies on top; the tap is
    // refused and no click is sent.
    EXPECT_EQ(error("tap Right"), "\"Right\" is covered by \"Main/Cover\"");
    EXPECT_EQ(right, 0);
    // A label inside the button passes the press on to it.
    cover->setActive(false);
    run("tap Right/Text");
    EXPECT_EQ(right, 1);
    // A pixel target names no object, so the press goes to whatever lies there, here the Right
    // button.
    run("tap @933,1366");
    EXPECT_EQ(right, 2);
    // The button has no text of its own; the answer comes from its label.
    EXPECT_EQ(run("text Right")["text"], "Press Right");

    // Inactive objects are not tapped, but find and text still see them.
    EXPECT_EQ(error("tap Cover"), "no active object \"Cover\"");
    const Json found = run("find Cover");
    EXPECT_EQ(found["active"], false);
    // The centre is at pixel (933, 1366) and the size is 400, so the corner is at (733, 1166).
    EXPECT_EQ(found["rect"], Json::array({733, 1166, 400, 400}));
    EXPECT_EQ(run("find @333,1366")["hit"], "Main/Left");
    EXPECT_EQ(run("find @5,5")["hit"], nullptr);
}

TEST_F(Interpreter, TargetsFollowDrawOrderPathsAndTags) {
    // The popup canvas is created first but drawn last (higher sorting order).
    Object* popup = createCanvas("Popup");
    popup->getComponent<Canvas>()->setSortingOrder(5);
    Object* main = createCanvas("Main");
    Object* a = box(main, "Group", {-300, 0}, {100, 100});
    Object* b = box(main, "Group", {300, 0}, {100, 100});
    box(b, "Item", {0, 0}, {50, 50})->setTag("tg_item");
    box(a, "Other", {0, 0}, {50, 50})->setTag("tg_item");
    box(popup, "Item", {0, 500}, {50, 50})->setTag("tg_item");
    driver_.step();

    // The first Group has no Item, so the search must go on to the next match and not stop at the
    // first name.
    EXPECT_EQ(run("find Group/Item")["path"], "Main/Group/Item");  // the second Group
    EXPECT_EQ(run("find Item")["path"], "Main/Group/Item");        // Main is drawn first
    EXPECT_EQ(run("find tag:tg_item:0")["path"], "Main/Group/Other");
    EXPECT_EQ(run("find tag:tg_item:1")["path"], "Main/Group/Item");
    EXPECT_EQ(run("find tag:tg_item:2")["path"], "Popup/Item");
    // Without an index the first match in draw order is taken, the same as index 0.
    EXPECT_EQ(run("find tag:tg_item")["path"], "Main/Group/Other");
    a->setActive(false);
    // Inactive objects are not counted, so hiding the first Group moves the later indices down by
    // one.
    EXPECT_EQ(run("find tag:tg_item:0")["path"], "Main/Group/Item");
    EXPECT_EQ(error("find tag:tg_item:2"),
              "no active object with tag \"tg_item\" at index 2 (2 found)");
    EXPECT_EQ(error("find tag:tg_item:x"),
              "bad index in \"tag:tg_item:x\" (expected tag:TAG:INDEX)");
    EXPECT_EQ(error("find Group//Item"), "bad path \"Group//Item\"");
    EXPECT_EQ(error("find @1,two"), "bad pixel \"@1,two\" (expected @X,Y)");

    const Json tree = run("tree");
    ASSERT_EQ(tree["children"].size(), 2u);
    // Roots in draw order too.
    EXPECT_EQ(tree["children"][0]["name"], "Main");
    EXPECT_EQ(tree["children"][1]["name"], "Popup");
    // Unlike the tag search, the tree lists inactive objects too and marks them.
    EXPECT_EQ(tree["children"][0]["children"][0]["active"], false);
    EXPECT_EQ(tree["children"][0]["children"][1]["children"][0]["tag"], "tg_item");
}

TEST_F(Interpreter, DragSlidesThroughEveryTargetAndLiftsOnTheLast) {
    Log log;
    Object* canvas = createCanvas();
    // The letter gives the position: A is at -300, B at 0 and C at 300, which are pixels 333, 633
    // and 933.
    for (const char* name : {"A", "B", "C"})
        box(canvas, name, {(name[0] - 'B') * 300.0f, 0}, {150, 150})
            ->addComponent<Recorder>()
            ->log = &log;
    driver_.step();
    const Json a = run("drag A B C");
    EXPECT_EQ(a["path"], Json::array({Json::array({333, 1366}), Json::array({633, 1366}),
                                      Json::array({933, 1366})}));
    // The release is reported to A, which took the press, although the pointer lifts over C. B and
    // C only see it enter.
    EXPECT_EQ(log, (Log{"A:enter", "A:down", "B:enter", "C:enter", "A:up"}));
    EXPECT_EQ(error("drag A"), "usage: drag TARGET TARGET...");
    EXPECT_EQ(error("drag A Nowhere"), "no active object \"Nowhere\"");
}

TEST_F(Interpreter, KeysAndTypingGoThroughTheInput) {
    Object* canvas = createCanvas();
    Object* fieldObject = box(canvas, "Name", {0, 0}, {600, 120});
    auto* field = fieldObject->addComponent<InputField>();
    driver_.step();
    EXPECT_EQ(error("type hello"), "no input field has the focus");

    run("tap Name");
    EXPECT_EQ(run("type Zoë and Ann")["text"], "Zoë and Ann");
    run("key backspace");
    run("key A");  // a letter key types its letter
    run("key space");
    // "Ann" loses its last letter, then gains a lower-case "a" and a space; the two-byte letter in
    // "Zoë" comes through whole.
    EXPECT_EQ(field->text(), "Zoë and Ana ");
    // Added just before the escape key, so it watches that press alone; exactly 1 shows that the
    // key goes down in a single frame.
    auto* back = fieldObject->addComponent<BackKeyWatcher>();
    run("key escape");
    EXPECT_EQ(back->presses, 1);
    EXPECT_EQ(error("key f13"), "unknown key: f13");
    EXPECT_EQ(error("key"), "usage: key NAME");
}

TEST_F(Interpreter, TimeMovesOnlyByCommands) {
    Scenes::add("HeadlessFirst", [] { createCanvas("First"); });
    Scenes::add("HeadlessSecond", [] { createCanvas("Second"); });
    // The clock need not be at zero after the driver's setup, so the checks below measure from
    // this point.
    const double start = driver_.engine().time();
    EXPECT_EQ(run("scene")["time"], start);
    EXPECT_EQ(run("frames 3")["frames"], 3);
    EXPECT_NEAR(run("wait 0.5")["waited"].get<double>(), 0.5, 1e-9);
    // Three frames of 1/30 s make 0.1, and the wait adds 0.5.
    EXPECT_NEAR(driver_.engine().time() - start, 0.6, 1e-9);

    driver_.engine().loadScene("HeadlessFirst");
    // Loaded at the end of the first frame, started in the second.
    EXPECT_NEAR(run("wait-scene HeadlessFirst 1")["waited"].get<double>(), 2.0 / 30, 1e-9);
    // The scene is already there, so the command answers without running a frame.
    EXPECT_EQ(run("wait-scene HeadlessFirst 1")["waited"], 0.0);
    EXPECT_EQ(error("wait-scene HeadlessSecond 0.5"),
              "timeout: scene HeadlessSecond not loaded after 0.5 s (the scene is HeadlessFirst)");
    // A wait that times out has still moved the clock by its whole 0.5 s.
    EXPECT_NEAR(driver_.engine().time() - start, 0.6 + 2.0 / 30 + 0.5, 1e-6);
    EXPECT_EQ(error("frames -1"), "bad frame count: -1");
    EXPECT_EQ(error("wait soon"), "bad number of seconds: soon");
}

TEST_F(Interpreter, AnswersEveryCommandLineOnce) {
    // Blank and comment lines give no answer at all, which is why they bypass run().
    EXPECT_FALSE(script_.execute("").has_value());
    EXPECT_FALSE(script_.execute("   # a comment").has_value());
    EXPECT_EQ(error("fly away"), "unknown command: fly");
    EXPECT_EQ(error("scene extra"), "usage: scene");
    // An added command gets its line in two forms: args split with quotes resolved, and rest as
    // the raw text after the name. A thrown CommandFailed becomes an ordinary failed answer.
    script_.addCommand("echo",
                       [](const headless::ScriptInterpreter::Args& args, std::string_view rest) {
                           if (args.empty())
                               throw headless::ScriptInterpreter::CommandFailed("nothing to echo");
                           return Json{{"args", args}, {"rest", rest}};
                       });
    const Json echo = run("echo one \"two words\" \"a \\\"q\\\"\"");
    // The quotes group "two words" into one argument and the escaped quotes stay inside the third,
    // while rest below keeps every quote and backslash.
    EXPECT_EQ(echo["args"], Json::array({"one", "two words", "a \"q\""}));
    EXPECT_EQ(echo["rest"], "one \"two words\" \"a \\\"q\\\"\"");
    EXPECT_EQ(error("echo"), "nothing to echo");

    log::info("first line");
    log::error("second line");
    // Gives the last two lines, oldest first; the error carries a prefix and the plain line has
    // none.
    EXPECT_EQ(run("log 2")["lines"], Json::array({"first line", "error: second line"}));

    EXPECT_FALSE(script_.finished());
    EXPECT_EQ(run("quit"), Json({{"ok", true}}));
    EXPECT_TRUE(script_.finished());
    // Commands are still answered after quit, but time no longer moves.
    EXPECT_EQ(run("frames 5")["frames"], 0);  // no frames after the end
    // With no frames left the scene could never arrive, so the wait gives this reason and not a
    // timeout.
    EXPECT_EQ(error("wait-scene Anything 5"), "the game ended before scene Anything was loaded");
}

}  // namespace

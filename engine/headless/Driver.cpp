/*
 * Runs the engine without a window, for code that plays the part of the user. Input calls only
 * push events into the engine's input; the caller then moves time on with step or advance. tap and
 * loadScene do their own stepping. Screen settings are static and thus shared by the whole
 * process, which is why the frame rate is put back at the end.
 */
#include "engine/headless/Driver.h"

#include <string>

namespace engine::headless {

// The old rate is saved in the initialiser list, before the body overwrites it.
Driver::Driver(int width, int height, int fps) : previousFps_(Screen::targetFrameRate()) {
    Screen::setSize(width, height);
    Screen::setTargetFrameRate(fps);
}

Driver::~Driver() {
    Screen::setTargetFrameRate(previousFps_);
}

bool Driver::loadScene(std::string_view name) {
    if (!engine_.loadScene(name)) return false;
    // Runs only after a successful load, so the scene has already been stepped when the caller
    // gets true.
    step();
    return true;
}

void Driver::step(int frames) {
    engine_.stepFrames(frames);
}

void Driver::advance(double seconds) {
    engine_.advance(seconds);
}

namespace {
InputEvent pointerEvent(InputEvent::Type type, float x, float y, int pointerId) {
    InputEvent e;
    e.type = type;
    e.pointerId = pointerId;
    e.position = {x, y};
    return e;
}
}  // namespace

void Driver::pointerDown(float x, float y, int pointerId) {
    engine_.input().push(pointerEvent(InputEvent::Type::PointerDown, x, y, pointerId));
}

void Driver::pointerMove(float x, float y, int pointerId) {
    engine_.input().push(pointerEvent(InputEvent::Type::PointerMove, x, y, pointerId));
}

void Driver::pointerUp(float x, float y, int pointerId) {
    engine_.input().push(pointerEvent(InputEvent::Type::PointerUp, x, y, pointerId));
}

void Driver::tap(float x, float y) {
    pointerDown(x, y);
    // Stepping between press and release keeps them from arriving together in the same frame.
    step();
    pointerUp(x, y);
    step();
}

void Driver::keyDown(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    engine_.input().push(e);
}

void Driver::keyUp(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyUp;
    e.key = key;
    engine_.input().push(e);
}

void Driver::typeText(std::string_view utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::string(utf8);
    engine_.input().push(e);
}

}  // namespace engine::headless

/*
 * Turns one SDL event at a time into at most one entry on the engine's input queue, or into an
 * Outcome that the caller has to act on. translate() fills a single InputEvent in its switch:
 * cases that break reach the push at the end, cases that return leave the queue alone. Pointer
 * positions come out in drawable pixels, so setSizes() must be called again whenever the window's
 * size changes. touches_ lives on between calls and ties each finger to its pointer id from finger
 * down to finger up.
 */
#include "engine/render/sdl/InputTranslator.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine::render::sdl {

void InputTranslator::setSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    // At least 1 each way, so fromPoints() cannot divide by zero.
    window_ = {std::max(windowPoints.x, 1.0f), std::max(windowPoints.y, 1.0f)};
    drawable_ = {std::max(drawablePixels.x, 1.0f), std::max(drawablePixels.y, 1.0f)};
}

Vec2 InputTranslator::fromPoints(float x, float y) const {
    // With a window 400 points wide and 800 pixels to draw on, x = 100 becomes 200.
    return {x * drawable_.x / window_.x, y * drawable_.y / window_.y};
}

// Keys the engine has no use for give Key::Unknown, on which translate() drops the event.
Key InputTranslator::keyFor(SDL_Keycode code) {
    // SDL's letter key codes are the lower-case letters, as the layout places them.
    if (code >= SDLK_a && code <= SDLK_z) return letterKey(static_cast<char>(code));
    switch (code) {
        case SDLK_ESCAPE:
        // Android's back button arrives as this code and so acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F12:
            return Key::F12;
        default:
            return Key::Unknown;
    }
}

int InputTranslator::touchId(SDL_FingerID finger, bool create) {
    for (const auto& [f, id] : touches_)
        if (f == finger) return id;
    // Negative, so that translate() can tell it from a real id, which starts at 0.
    if (!create) return -2;
    // Tries ids upward until one is free: with 0 and 2 taken, the new finger gets 1.
    int id = 0;
    while (std::any_of(touches_.begin(), touches_.end(),
                       [id](const auto& t) { return t.second == id; }))
        ++id;
    touches_.emplace_back(finger, id);
    return id;
}

void InputTranslator::releaseTouch(SDL_FingerID finger) {
    std::erase_if(touches_, [finger](const auto& t) { return t.first == finger; });
}

InputTranslator::Outcome InputTranslator::translate(const SDL_Event& ev, Engine& engine) {
    InputEvent e;
    switch (ev.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return Outcome::Paused;
        case SDL_APP_DIDENTERFOREGROUND:
            return Outcome::Resumed;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                // SDL can send both events for a single resize, so the caller may see Resized
                // twice in a row.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    return Outcome::Resized;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return Outcome::Paused;
                case SDL_WINDOWEVENT_RESTORED:
                    return Outcome::Resumed;
                default:
                    return Outcome::None;
            }
        case SDL_MOUSEMOTION:
            // Without this test a touch would reach the engine twice, once as a finger and once as
            // a mouse.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return Outcome::None;
            e.type = InputEvent::Type::PointerMove;
            e.position =
                fromPoints(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID) return Outcome::None;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                    : InputEvent::Type::PointerUp;
            e.position =
                fromPoints(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            // Mapped one by one because SDL orders the buttons left, middle, right, while the
            // engine's 1 is right and 2 is middle. Other buttons are dropped.
            if (ev.button.button == SDL_BUTTON_LEFT)
                e.button = 0;
            else if (ev.button.button == SDL_BUTTON_RIGHT)
                e.button = 1;
            else if (ev.button.button == SDL_BUTTON_MIDDLE)
                e.button = 2;
            else
                return Outcome::None;
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return Outcome::None;
            int mx = 0, my = 0;
            // The position is not taken from the wheel event but asked of SDL, in window points
            // like the other mouse positions.
            SDL_GetMouseState(&mx, &my);
            // A flipped wheel reports its amounts with the opposite sign; this turns them back.
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.type = InputEvent::Type::Wheel;
            e.position = fromPoints(static_cast<float>(mx), static_cast<float>(my));
            e.wheel = {flip * static_cast<float>(ev.wheel.x),
                       flip * static_cast<float>(ev.wheel.y)};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = touchId(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            if (id < 0) return Outcome::None;  // a finger we never saw go down
            e.pointerId = id;
            // Touches are fractions of the window, so they skip fromPoints(): 0.5 on 800 pixels is
            // 400.
            e.position = {ev.tfinger.x * drawable_.x, ev.tfinger.y * drawable_.y};
            e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                     : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                               : InputEvent::Type::PointerMove;
            // Freed only after the id went into the event, so the release still names its finger
            // and the next finger can reuse the id.
            if (ev.type == SDL_FINGERUP) releaseTouch(ev.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = keyFor(ev.key.keysym.sym);
            // Typed characters are not lost here: they come separately as SDL_TEXTINPUT.
            if (k == Key::Unknown) return Outcome::None;
            // Held keys repeat only where repeating makes sense (deleting, moving).
            if (ev.type == SDL_KEYDOWN && ev.key.repeat && k != Key::Backspace &&
                k != Key::Delete && k != Key::Left && k != Key::Right)
                return Outcome::None;
            e.type = ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = k;
            break;
        }
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::Text;
            // UTF-8, and possibly more than one character in a single event.
            e.text = ev.text.text;
            break;
        default:
            return Outcome::None;
    }
    engine.input().push(std::move(e));
    return Outcome::Input;
}

}  // namespace engine::render::sdl

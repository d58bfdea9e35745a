#pragma once
// Raw input of one frame. A backend (SDL window, headless driver) queues events at any
// time; at the start of each frame the engine applies the queue, so every script sees the
// same state for the whole frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    Unknown,
    Escape,  // also the phone's back key
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Tab,
    Space,
    F12,
    // The letter keys, in alphabetical order (whatever the keyboard's layout puts where).
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // clang-format on
};

// The key of a letter of either case; Unknown for any other character.
constexpr Key letterKey(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    return Key::Unknown;
}
// The upper-case letter of a letter key; 0 for any other key.
constexpr char letterOf(Key k) {
    const int i = static_cast<int>(k) - static_cast<int>(Key::A);
    return i >= 0 && i < 26 ? static_cast<char>('A' + i) : '\0';
}

struct InputEvent {
    // Wheel: the mouse wheel turned over `position` by `wheel` notches (y > 0 away from the
    // player, which scrolls a list back towards its top; x > 0 to the right).
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Wheel };
    Type type = Type::PointerMove;
    // -1 is the mouse; 0 and up are touches.
    int pointerId = -1;
    // Screen position in pixels, origin at the top left, y down.
    Vec2 position;
    int button = 0;
    Key key = Key::Unknown;
    std::string text;  // UTF-8, for Text events
    Vec2 wheel;        // notches, for Wheel events
};

// What a component's pointer hooks receive.
struct PointerEvent {
    int pointerId = -1;
    Vec2 screenPosition;  // pixels, top left origin
    Vec2 canvasPosition;  // reference units of the canvas under the pointer
    int button = 0;
};

class Input {
  public:
    void push(InputEvent e) { queue_.push_back(std::move(e)); }

    // Applies the queued events; called by the engine at the start of a frame.
    void beginFrame();

    // Events applied this frame, in order.
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

    // Primary button held: the left mouse button or any touch.
    bool mouseButton(int button) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The key went down during this frame.
    bool keyDown(Key k) const;
    // The key is held.
    bool key(Key k) const;
    // Text typed during this frame (UTF-8).
    const std::string& text() const { return text_; }
    Vec2 pointerPosition() const { return pointer_; }
    // Wheel notches turned during this frame, summed.
    Vec2 wheelDelta() const { return wheel_; }

  private:
    std::vector<InputEvent> queue_, frame_;
    std::vector<int> touches_;
    bool mouseHeld_[3] = {false, false, false};
    std::vector<Key> down_, held_;
    std::string text_;
    Vec2 pointer_;
    Vec2 wheel_;
};

}  // namespace engine

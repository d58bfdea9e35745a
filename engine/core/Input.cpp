/*
 * Turns queued input events into state that stays fixed for a frame. beginFrame() replays the
 * queue in order, rebuilding what belongs to one frame (pressed keys, text, wheel) and carrying
 * over held buttons, held keys, touches and the pointer position. The query methods then only read
 * that result.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    frame_.clear();
    // Swapping empties the queue and reuses both buffers; events pushed from now on belong to the
    // next frame.
    frame_.swap(queue_);
    down_.clear();
    text_.clear();
    wheel_ = {};
    for (const auto& e : frame_) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                pointer_ = e.position;
                if (e.pointerId < 0) {
                    // Buttons outside the three tracked ones still move the pointer but leave no
                    // held state.
                    if (e.button >= 0 && e.button < 3) mouseHeld_[e.button] = true;
                } else if (std::find(touches_.begin(), touches_.end(), e.pointerId) ==
                           touches_.end()) {
                    touches_.push_back(e.pointerId);
                }
                break;
            case InputEvent::Type::PointerMove:
                pointer_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                pointer_ = e.position;
                if (e.pointerId < 0) {
                    if (e.button >= 0 && e.button < 3) mouseHeld_[e.button] = false;
                } else {
                    std::erase(touches_, e.pointerId);
                }
                break;
            case InputEvent::Type::KeyDown:
                // Records each press, while held_ keeps a key once. A key pressed and released
                // within one batch gives keyDown() true and key() false.
                down_.push_back(e.key);
                if (std::find(held_.begin(), held_.end(), e.key) == held_.end())
                    held_.push_back(e.key);
                break;
            case InputEvent::Type::KeyUp:
                std::erase(held_, e.key);
                break;
            case InputEvent::Type::Text:
                text_ += e.text;
                break;
            case InputEvent::Type::Wheel:
                pointer_ = e.position;
                wheel_ = {wheel_.x + e.wheel.x, wheel_.y + e.wheel.y};
                break;
        }
    }
}

bool Input::mouseButton(int button) const {
    if (button < 0 || button >= 3) return false;
    return mouseHeld_[button] || (button == 0 && !touches_.empty());
}

bool Input::keyDown(Key k) const {
    return std::find(down_.begin(), down_.end(), k) != down_.end();
}

bool Input::key(Key k) const {
    return std::find(held_.begin(), held_.end(), k) != held_.end();
}

}  // namespace engine

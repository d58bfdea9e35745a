#pragma once
// The page's input turned into engine input: pointer events on the canvas (mouse as pointer
// -1, touches as small ids from 0 up, the lowest free one for each new finger), the wheel,
// keys and typed text. Positions come in CSS pixels and are scaled to the canvas's device
// pixels. While an input field of the game has the focus, a hidden text field of the page has
// it too, so that a phone opens its keyboard; what is typed there is passed on as text.
// Hiding the page (another tab, the phone's home button, closing) pauses the application and
// saves the store, as sending the app to the background does on a phone. The phone's back
// gesture (history back) is the back key: the page keeps a history entry of its own on top.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace engine::render::web {

class BrowserInput {
  public:
    // Listens on the canvas with this element id; one instance at a time.
    BrowserInput(Engine& engine, const char* canvasId = "canvas");
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // Once a frame: gives the hidden text field the focus while a game input field has it.
    void update();

    static Key keyFor(std::string_view name);

    // From the page (engine/render/web/BrowserInput.cpp's listeners).
    void pointer(int kind, bool touch, int browserId, float x, float y, int button);
    void key(bool down, std::string_view name);
    void text(std::string_view utf8);
    void wheel(float x, float y, float dx, float dy);
    void pageHidden(bool hidden);

  private:
    int touchId(int browserId, bool create);

    Engine& engine_;
    std::vector<std::pair<int, int>> touches_;  // browser pointer id, engine id
    bool textFocus_ = false;
    bool hidden_ = false;
};

}  // namespace engine::render::web

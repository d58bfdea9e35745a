#pragma once
// A button: a click (pointer down and up on the same button) runs its click listeners
// unless it is not interactable. It tints its target graphic (by default the graphic on its
// own object) while pressed or disabled; the tint is applied when drawing and leaves the
// graphic's own colour alone.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"

namespace engine::ui {

class Graphic;

// A list of listeners without arguments.
class ClickEvent {
  public:
    using Listener = std::function<void()>;
    // Returns an id for removeListener.
    int addListener(Listener fn);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Calls the listeners present when it starts, in order, each inside the script
    // boundary; one removed by an earlier listener is skipped.
    void invoke();

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

class Button : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool isInteractable() const;

    ClickEvent& onClick() { return onClick_; }

    // The graphic tinted by the button's state.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g);

    Color normalColor = {1, 1, 1, 1};
    Color highlightedColor = {0.96f, 0.96f, 0.96f, 1};
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
    // The tint for the current state.
    Color currentTint() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_ > 0; }

    // A click from code (scripted play, keyboard): runs the listeners when interactable.
    // Returns whether they ran.
    bool click();

    void onPointerEnter(const PointerEvent&) override { ++hovered_; }
    void onPointerExit(const PointerEvent&) override {
        if (hovered_ > 0) --hovered_;
    }
    void onDisable() override {
        pressed_ = false;
        hovered_ = 0;
    }

  private:
    friend class EventSystem;
    bool interactable_ = true;
    bool pressed_ = false;
    int hovered_ = 0;
    ClickEvent onClick_;
    Ref<Component> target_;
    bool hasTarget_ = false;
};

// The error line of a click bound to a method its target does not have.
void reportForeignClickTarget(const Button& button);

// Binds a click of `button` to `target`'s `method`: `bindClick(*button, script,
// &Script::submitClicked)`. The call is skipped once the target is destroyed. Returns the
// listener's id, or 0 (with an error line) when the target is not a C.
template <class C>
int bindClick(Button& button, Component& target, void (C::*method)()) {
    static_assert(std::is_base_of_v<Component, C>, "clicks are bound to a component's method");
    Ref<C> ref = target.refAs<C>();
    if (!ref || !method) {
        reportForeignClickTarget(button);
        return 0;
    }
    return button.onClick().addListener([ref, method] {
        if (C* c = ref.get()) (c->*method)();
    });
}

}  // namespace engine::ui

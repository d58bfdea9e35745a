/*
 * Runs a button's click listeners and works out which graphic it tints and in what colour. The
 * button's state is not cached: click() and currentTint() both ask isInteractable() at the moment
 * of the call, so a canvas group switched off above takes effect at once.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

int ClickEvent::addListener(Listener fn) {
    const int id = nextId_++;
    // An empty function still uses up an id but is not stored, so invoke() has no empty function
    // to call.
    if (fn) listeners_.emplace_back(id, std::move(fn));
    return id;
}

void ClickEvent::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ClickEvent::invoke() {
    const auto snapshot = listeners_;  // listeners may add or remove listeners
    for (const auto& [id, fn] : snapshot) {
        bool present = false;
        for (const auto& l : listeners_) present = present || l.first == id;
        if (!present) continue;
        guarded("click listener", fn);
    }
}

bool Button::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && groupsAllowInteraction(object());
}

Graphic* Button::targetGraphic() const {
    if (hasTarget_) return dynamic_cast<Graphic*>(target_.get());
    return getComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* g) {
    // Remembered even for null, which then means no tint instead of falling back to the object's
    // own graphic.
    hasTarget_ = true;
    target_ = g ? g->ref() : Ref<Component>();
}

void reportForeignClickTarget(const Button& button) {
    log::error("click of \"" + button.object().name() +
               "\" bound to a method its target does not have: not bound");
}

Color Button::currentTint() const {
    if (!isInteractable()) return disabledColor;
    // A press dragged off the button loses the pressed colour.
    if (pressed_ && hovered_ > 0) return pressedColor;
    if (hovered_ > 0) return highlightedColor;
    return normalColor;
}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick_.invoke();
    return true;
}

}  // namespace engine::ui

/*
 * Keeps one line of text in step with its widgets, its listeners and the frame's input. The focus
 * is not stored here: the EventSystem holds it, and update() reads input only while this field has
 * it. Changes to the text go through changed(), which refreshes the widgets before the listeners
 * run.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Drops control characters (line breaks included) from typed text.
std::string printable(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8::charLength(s, i);
        const auto c = static_cast<unsigned char>(s[i]);
        // Multi-byte characters are kept whole; single bytes below 0x20 and 0x7F are dropped, so
        // a, tab, b becomes ab.
        if (n > 1 || (c >= 0x20 && c != 0x7F)) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

void InputField::setText(std::string t) {
    if (characterLimit_ > 0) t = std::string(utf8::prefix(t, characterLimit_));
    if (t == text_) {
        refreshDisplay();
        return;
    }
    text_ = std::move(t);
    changed();
}

void InputField::setCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    if (characterLimit_ > 0 && utf8::count(text_) > static_cast<std::size_t>(characterLimit_)) {
        text_ = std::string(utf8::prefix(text_, characterLimit_));
        changed();
    }
}

Text* InputField::textComponent() const {
    return dynamic_cast<Text*>(textComponent_.get());
}

void InputField::setTextComponent(Text* t) {
    textComponent_ = t ? t->ref() : Ref<Component>();
    if (t) t->setRichText(false);
    refreshDisplay();
}

Graphic* InputField::placeholder() const {
    return dynamic_cast<Graphic*>(placeholder_.get());
}

void InputField::setPlaceholder(Graphic* g) {
    placeholder_ = g ? g->ref() : Ref<Component>();
    refreshDisplay();
}

void InputField::setInteractable(bool on) {
    interactable_ = on;
    // The focus is given up by testing isFocused() only, so clearing the flag first does not block
    // it.
    if (!on) deactivateInputField();
}

bool InputField::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && groupsAllowInteraction(object());
}

bool InputField::isFocused() const {
    auto* es = object().engine().findService<EventSystem>();
    return es && es->focusedField() == this;
}

void InputField::activateInputField() {
    if (!isInteractable()) return;
    engine().service<EventSystem>().setFocusedField(this);
}

void InputField::deactivateInputField() {
    if (isFocused()) engine().service<EventSystem>().setFocusedField(nullptr);
}

void InputField::endEdit() {
    // Listeners and value are copied because a callback may add listeners or set the text, which
    // would upset a loop over the members.
    const auto listeners = endEdit_;
    const std::string value = text_;
    for (const auto& fn : listeners) guarded("input field end edit", [&] { fn(value); });
}

void InputField::changed() {
    refreshDisplay();
    const auto listeners = valueChanged_;
    const std::string value = text_;
    for (const auto& fn : listeners) guarded("input field value changed", [&] { fn(value); });
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent()) t->setText(text_);
    if (Graphic* p = placeholder()) p->setEnabled(text_.empty());
}

void InputField::update() {
    if (!isFocused()) return;
    // Edits gather in a copy, so the listeners hear at most once per call, whatever the number of
    // events.
    std::string edited = text_;
    bool submit = false;
    for (const InputEvent& e : engine().input().frameEvents()) {
        if (e.type == InputEvent::Type::Text) {
            edited += printable(e.text);
        } else if (e.type == InputEvent::Type::KeyDown) {
            if (e.key == Key::Backspace) utf8::popBack(edited);
            if (e.key == Key::Enter) submit = true;
        }
        // The limit applies after each event: with a limit of 3 and abc, typing d and then
        // Backspace leaves ab.
        if (characterLimit_ > 0) edited = std::string(utf8::prefix(edited, characterLimit_));
    }
    if (edited != text_) {
        text_ = std::move(edited);
        changed();
    }
    // Submitting comes last, so value listeners hear the final text before the edit ends.
    if (submit) deactivateInputField();
}

void InputField::onDisable() {
    deactivateInputField();
}

}  // namespace engine::ui

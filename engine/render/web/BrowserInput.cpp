/*
 * Carries browser events into the engine's input queue. Page listeners installed by the
 * constructor call exported C functions, which forward to the live BrowserInput through `current`;
 * its methods then build InputEvents and push them. Control runs the other way in update(), which
 * moves the page's focus to match the game's. The focus state it stores also decides whether typed
 * letters count as key presses, so update() has to run regularly for text() to choose correctly.
 */
#include "engine/render/web/BrowserInput.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"

namespace {
// The page's listeners hold no object pointer, so they reach the instance through this. They are
// not removed when the instance dies; the null checks below drop what they send afterwards.
engine::render::web::BrowserInput* current = nullptr;
}

extern "C" {
// `kind` is 0 for down, 1 for move, 2 for up or cancel. The page looks these functions up by name,
// hence the C linkage; EMSCRIPTEN_KEEPALIVE keeps the linker from dropping them, as no C++ code
// calls them.
EMSCRIPTEN_KEEPALIVE void lexi_input_pointer(int kind, int touch, int id, float x, float y,
                                             int button) {
    if (current) current->pointer(kind, touch != 0, id, x, y, button);
}
EMSCRIPTEN_KEEPALIVE void lexi_input_key(int down, const char* name) {
    if (current) current->key(down != 0, name);
}
// The string is a temporary that ccall frees on return, so text() has to copy what it keeps.
EMSCRIPTEN_KEEPALIVE void lexi_input_text(const char* utf8) {
    if (current) current->text(utf8);
}
EMSCRIPTEN_KEEPALIVE void lexi_input_wheel(float x, float y, float dx, float dy) {
    if (current) current->wheel(x, y, dx, dy);
}
EMSCRIPTEN_KEEPALIVE void lexi_page_hidden(int hidden) {
    if (current) current->pageHidden(hidden != 0);
}
}

// clang-format off
EM_JS(void, lexi_input_listen, (const char* canvasId), {
    const canvas = document.getElementById(UTF8ToString(canvasId));
    if (!canvas) return;
    const call = (name, types, args) => Module.ccall(name, null, types, args);
    const at = (e) => {
        const box = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        return [(e.clientX - box.left) * ratio, (e.clientY - box.top) * ratio];
    };
    const pointer = (kind) => (e) => {
        const [x, y] = at(e);
        if (kind === 0) canvas.setPointerCapture(e.pointerId);
        call("lexi_input_pointer", ["number", "number", "number", "number", "number", "number"],
             [kind, e.pointerType === "mouse" ? 0 : 1, e.pointerId, x, y, e.button < 0 ? 0 : e.button]);
        e.preventDefault();
    };
    canvas.style.touchAction = "none";
    canvas.addEventListener("pointerdown", pointer(0));
    canvas.addEventListener("pointermove", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(2));
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    canvas.addEventListener("wheel", (e) => {
        const [x, y] = at(e);
        const notch = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
        call("lexi_input_wheel", ["number", "number", "number", "number"], [x, y, e.deltaX / notch, -e.deltaY / notch]);
        e.preventDefault();
    }, { passive: false });

    // The hidden field that holds the focus while the game edits text (phone keyboards).
    const field = document.createElement("input");
    field.type = "text";
    field.id = "lexi-text";
    field.autocomplete = "off";
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("aria-label", "Letters typed into the game");
    field.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0";
    document.body.appendChild(field);
    Module.lexiTextField = field;
    field.addEventListener("input", () => {
        if (field.value) call("lexi_input_text", ["string"], [field.value]);
        field.value = "";
    });
    const single = (e) => [...e.key].length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey;
    window.addEventListener("keydown", (e) => {
        call("lexi_input_key", ["number", "string"], [1, e.key]);
        if (single(e)) {
            // In the hidden field the character arrives as its input event.
            if (e.target !== field) { call("lexi_input_text", ["string"], [e.key]); e.preventDefault(); }
        } else if (["Tab", "Backspace", "ArrowLeft", "ArrowRight", "Home", "End", "Escape", "Enter"].includes(e.key)) {
            // Stops the browser's own action, such as Tab moving the focus out of the game. Named
            // keys not listed, F12 for instance, keep theirs.
            e.preventDefault();
        }
    });
    window.addEventListener("keyup", (e) => call("lexi_input_key", ["number", "string"], [0, e.key]));
    // The phone's back gesture (and the browser's back button) goes back in the page's history:
    // an entry of the game's own is kept on top, so going back stays on the page, comes as
    // popstate, and is the game's back key; the entry is put back for the next one.
    const entry = { lexitorn: true };
    if (!(history.state && history.state.lexitorn)) history.pushState(entry, "");
    window.addEventListener("popstate", () => {
        call("lexi_input_key", ["number", "string"], [1, "BrowserBack"]);
        call("lexi_input_key", ["number", "string"], [0, "BrowserBack"]);
        history.pushState(entry, "");
    });
    document.addEventListener("visibilitychange", () =>
        call("lexi_page_hidden", ["number"], [document.visibilityState === "hidden" ? 1 : 0]));
    window.addEventListener("pagehide", () => call("lexi_page_hidden", ["number"], [1]));
    window.addEventListener("pageshow", () => call("lexi_page_hidden", ["number"], [0]));
});
// The field is absent when the canvas was not found, since the listener set-up returns before
// creating it. preventScroll keeps the page from jumping to the field.
EM_JS(void, lexi_text_focus, (int on), {
    const field = Module.lexiTextField;
    if (!field) return;
    if (on) field.focus({ preventScroll: true }); else field.blur();
});
// clang-format on

namespace engine::render::web {

BrowserInput::BrowserInput(Engine& engine, const char* canvasId) : engine_(engine) {
    current = this;
    lexi_input_listen(canvasId);
}

// Clears the pointer only if it is still this instance's, so a later instance that has replaced it
// keeps receiving input.
BrowserInput::~BrowserInput() {
    if (current == this) current = nullptr;
}

void BrowserInput::update() {
    // Without an EventSystem no field counts as focused.
    auto* events = engine_.findService<ui::EventSystem>();
    const bool want = events && events->focusedField();
    // The page is called only on a change, not every frame.
    if (want == textFocus_) return;
    textFocus_ = want;
    lexi_text_focus(want);
}

// Matches the browser's key names exactly, including case. Letters are not in the table and give
// Unknown, so key() drops them and they arrive through text() instead. The page's history-back
// signal shares Escape's key.
Key BrowserInput::keyFor(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"Escape", Key::Escape}, {"Enter", Key::Enter},    {"Backspace", Key::Backspace},
        {"Delete", Key::Delete}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"Home", Key::Home},     {"End", Key::End},        {"Tab", Key::Tab},
        {" ", Key::Space},       {"F12", Key::F12},        {"BrowserBack", Key::Escape}};
    for (const auto& [n, k] : kKeys)
        if (n == name) return k;
    return Key::Unknown;
}

int BrowserInput::touchId(int browserId, bool create) {
    for (const auto& [b, id] : touches_)
        if (b == browserId) return id;
    // -2 marks an unknown finger; -1 would be mistaken for the mouse.
    if (!create) return -2;
    int id = 0;
    // Tries ids upwards until one is unused. With browser ids 17 and 18 held as 0 and 1, lifting
    // 17 leaves only 1 in use, so the next finger gets 0.
    while (std::any_of(touches_.begin(), touches_.end(), [&](auto& t) { return t.second == id; }))
        ++id;
    touches_.emplace_back(browserId, id);
    return id;
}

void BrowserInput::pointer(int kind, bool touch, int browserId, float x, float y, int button) {
    InputEvent e;
    e.type = kind == 0   ? InputEvent::Type::PointerDown
             : kind == 1 ? InputEvent::Type::PointerMove
                         : InputEvent::Type::PointerUp;
    e.position = {x, y};
    e.button = button;
    // A mouse event skips this and keeps the pointerId an InputEvent starts with. A pen counts as
    // touch, so its hovering moves, which come before any down, are dropped.
    if (touch) {
        e.pointerId = touchId(browserId, kind == 0);
        if (e.pointerId == -2) return;  // a finger that went down elsewhere
        // The id was copied into the event above, so the release still carries it while the id
        // becomes free for the next finger.
        if (kind == 2)
            touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                          [&](auto& t) { return t.first == browserId; }),
                           touches_.end());
    }
    engine_.input().push(std::move(e));
}

// A held key auto-repeats in the browser, and each repeat is pushed as another KeyDown.
void BrowserInput::key(bool down, std::string_view name) {
    const Key k = keyFor(name);
    if (k == Key::Unknown) return;
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    engine_.input().push(std::move(e));
}

void BrowserInput::text(std::string_view utf8) {
    if (utf8.empty()) return;
    // The page gives letters as text only (a phone's keyboard has no key events for them, and
    // a desktop keyboard's letters come here too): while no field of the game has the focus,
    // each letter is also the press of its key, as the desktop window gives it.
    if (!textFocus_) {
        // Goes byte by byte, so a non-ASCII letter is offered to letterKey in pieces, not as one
        // character.
        for (const char c : utf8) {
            const Key k = letterKey(c);
            // A character without a key still reaches the game in the Text event below.
            if (k == Key::Unknown) continue;
            // Down and up are pushed together because the letter's real keyup is dropped by key();
            // without the release here the key would stay down.
            for (const auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
                InputEvent press;
                press.type = type;
                press.key = k;
                engine_.input().push(std::move(press));
            }
        }
    }
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::string(utf8);
    engine_.input().push(std::move(e));
}

// The deltas are already in wheel notches with y turned round by the page: a deltaY of 100 in
// pixel mode, or 3 in line mode, arrives as dy = -1.
void BrowserInput::wheel(float x, float y, float dx, float dy) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.position = {x, y};
    e.wheel = {dx, dy};
    engine_.input().push(std::move(e));
}

void BrowserInput::pageHidden(bool hidden) {
    // Closing a page can report hidden twice, through visibilitychange and pagehide; only the
    // first pauses and saves. The pageshow of the first load changes nothing, as hidden_ starts
    // false.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // Pausing comes before the save, so anything put in the store during this call is saved too.
    engine_.setApplicationPaused(hidden);
    // The page may be closed while hidden: what the player did so far is kept.
    if (hidden) KeyValueStore::shared().save();
}

}  // namespace engine::render::web

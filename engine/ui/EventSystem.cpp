/*
 * Turns the frame's queued pointer input into enter, exit, down, up and click calls on scene
 * objects, and keeps the focused input field. Once per frame the layout is refreshed, then each
 * event is hit tested, updates the hover chain and may start or end a press. Pointers that sent
 * nothing are tested again afterwards, as the scene may have moved under them. What a pointer has
 * entered and pressed is kept per id between events. Handlers can destroy objects, switch the
 * system off or change the pointer list, so state is written before they are called and looked up
 * again after.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PassiveComponent.h"

namespace engine::ui {

namespace {

// Passive components do not count as handlers, so a press on an object holding only those goes on
// to its parent.
bool isHandler(const Component& c) {
    return !dynamic_cast<const PassiveComponent*>(&c) && c.isActiveAndEnabled();
}

// The first object up the chain from `o` that holds a handler component.
Object* firstHandler(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->isDestroyed() && isHandler(*c)) return o;
    return nullptr;
}

// The nearest enabled T wins whether or not it is interactable, so a greyed-out button does not
// hand its click to another button above it.
template <class T>
T* firstEnabled(Object* o) {
    for (; o; o = o->parent())
        for (T* t : o->getComponents<T>())
            if (t->enabled()) return t;
    return nullptr;
}

// Calls `call` on each active, enabled component of `o`; stops when `o` goes away.
template <class F>
void deliver(Object* o, const char* where, F call) {
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
    const auto& comps = o->components();
    // Goes by index and reads the size each time, because a handler may add components while the
    // loop runs.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        guarded(where, [&] { call(*c); });
        if (o->isDestroyed()) return;
    }
}

bool isPointerEvent(InputEvent::Type t) {
    return t == InputEvent::Type::PointerDown || t == InputEvent::Type::PointerMove ||
           t == InputEvent::Type::PointerUp;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // The engine owns this service and its hooks, so the hook never outlives it.
    engine.addPhaseHook(Phase::Pointer, [this] { frame(); });
}

Vec2 EventSystem::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void EventSystem::setEnabled(bool on) {
    enabled_ = on;
    if (!on) pointers_.clear();
}

EventSystem::Hit EventSystem::hitAt(Vec2 screen) {
    Hit h;
    collectUiNodes(engine_, screenSize(), nodes_);
    // Nodes come in draw order, so walking backwards finds the topmost graphic first.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& n = nodes_[i];
        if (!n.graphic->raycastTarget() || !n.blocksRaycasts) continue;
        if (!n.clip.contains(screen)) continue;
        // A node scaled to nothing has no inverse matrix and cannot be hit.
        if (std::fabs(n.toCanvas.determinant()) < 1e-12f) continue;
        const Vec2 local = n.toCanvas.inverse().apply(n.mapping.screenToCanvas(screen));
        if (n.graphic->hitLocal(local)) {
            h.graphic = n.graphic;
            h.mapping = n.mapping;
            return h;
        }
    }
    // A miss still carries the default mapping, so its event gets a canvas position.
    h.mapping = CanvasMapping::compute(screenSize());
    return h;
}

Graphic* EventSystem::raycast(Vec2 screen) {
    updateLayout(engine_, screenSize());
    return hitAt(screen).graphic;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 screen) {
    updateLayout(engine_, screenSize());
    std::vector<Graphic*> out;
    collectUiNodes(engine_, screenSize(), nodes_);
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& n = nodes_[i];
        if (!n.graphic->raycastTarget() || !n.blocksRaycasts || !n.clip.contains(screen)) continue;
        if (std::fabs(n.toCanvas.determinant()) < 1e-12f) continue;
        if (n.graphic->hitLocal(n.toCanvas.inverse().apply(n.mapping.screenToCanvas(screen))))
            out.push_back(n.graphic);
    }
    return out;
}

// The entered list runs from the hit object up to the root, so the first one still alive is the
// innermost.
Object* EventSystem::hoveredObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId)
            for (const Entry& e : p.entered)
                if (Object* o = e.ref.get()) return o;
    return nullptr;
}

Object* EventSystem::pressedObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return p.pressed.ref.get();
    return nullptr;
}

InputField* EventSystem::focusedField() const {
    return dynamic_cast<InputField*>(focused_.get());
}

void EventSystem::setFocusedField(InputField* field) {
    InputField* old = focusedField();
    if (old == field) return;
    // The new focus is stored before the old field ends its edit, so code run by endEdit() already
    // sees the new field.
    focused_ = field ? field->ref() : Ref<Component>();
    if (old) old->endEdit();
}

EventSystem::Pointer& EventSystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // Growing the list can move its elements: references from earlier calls must not be used after
    // this.
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

PointerEvent EventSystem::eventFor(const Pointer& p, const Hit& hit, int button) const {
    PointerEvent ev;
    ev.pointerId = p.id;
    ev.screenPosition = p.position;
    ev.canvasPosition = hit.mapping.screenToCanvas(p.position);
    ev.button = button;
    return ev;
}

void EventSystem::frame() {
    if (!enabled_) return;
    updateLayout(engine_, screenSize());
    for (Pointer& p : pointers_) p.seenThisFrame = false;
    // Handlers may queue input; the frame's list does not change while it is read.
    const std::vector<InputEvent>& events = engine_.input().frameEvents();
    for (std::size_t i = 0; i < events.size() && enabled_; ++i)
        if (isPointerEvent(events[i].type)) handle(events[i]);
    if (!enabled_) return;  // switched off by a handler
    // Objects may have moved, appeared or gone under a pointer that did not move.
    for (std::size_t i = 0; i < pointers_.size(); ++i) {
        if (pointers_[i].seenThisFrame || !pointers_[i].known) continue;
        // Ids from 0 up are touches, which hover only while held down; a negative id, such as the
        // mouse, hovers without a press.
        if (pointers_[i].id >= 0 && !pointers_[i].held) continue;
        const Hit hit = hitAt(pointers_[i].position);
        updateHover(pointers_[i], hit, eventFor(pointers_[i], hit, 0));
    }
}

void EventSystem::handle(const InputEvent& e) {
    const bool touch = e.pointerId >= 0;
    // A touch has no buttons to tell apart; for other pointers only button 0 presses and releases.
    const bool primary = touch || e.button == 0;
    {
        Pointer& p = pointer(e.pointerId);
        // A touch move with no press before it is dropped. The pointer stays unknown, so frame()
        // passes over it too.
        if (touch && e.type == InputEvent::Type::PointerMove && !p.held) return;
        p.position = e.position;
        p.known = true;
        p.seenThisFrame = true;
    }
    const Hit hit = hitAt(e.position);
    // Handlers may add pointers (through nested calls); look this one up again each time.
    const PointerEvent ev = eventFor(pointer(e.pointerId), hit, e.button);
    updateHover(pointer(e.pointerId), hit, ev);
    if (!enabled_) return;
    if (e.type == InputEvent::Type::PointerDown && primary) {
        pointer(e.pointerId).held = true;
        press(pointer(e.pointerId), hit, ev);
    } else if (e.type == InputEvent::Type::PointerUp && primary) {
        Pointer& p = pointer(e.pointerId);
        // An up without a matching down, for instance after the pointers were cleared, releases
        // nothing and cannot click.
        const bool wasHeld = p.held;
        p.held = false;
        if (wasHeld) release(p, hit, ev);
        if (touch) {
            // A lifted finger is no longer anywhere, so whatever it had entered gets its exit
            // before the pointer is forgotten.
            exitAll(pointer(e.pointerId), ev);
            std::erase_if(pointers_, [&](const Pointer& q) { return q.id == e.pointerId; });
        }
    }
}

// Compares the chain from the hit object to the root with the previous one and tells only the
// objects that differ. Going from a label to an icon inside the same button, the label exits and
// the icon enters, while the button and its parents hear nothing. Exits are sent before enters.
void EventSystem::updateHover(Pointer& p, const Hit& hit, const PointerEvent& ev) {
    std::vector<Entry> chain;
    if (hit.graphic)
        for (Object* o = &hit.graphic->object(); o; o = o->parent())
            chain.push_back({o->ref(), o->id()});
    auto holds = [](const std::vector<Entry>& v, std::uint64_t id) {
        return std::any_of(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; });
    };
    std::vector<Entry> old = std::move(p.entered);
    p.entered = chain;  // set first: handlers that ask see where the pointer is now
    for (const Entry& e : old)
        if (!holds(chain, e.id))
            deliver(e.ref.get(), "onPointerExit", [&](Component& c) { c.onPointerExit(ev); });
    for (const Entry& e : chain)
        if (!holds(old, e.id))
            deliver(e.ref.get(), "onPointerEnter", [&](Component& c) { c.onPointerEnter(ev); });
}

void EventSystem::exitAll(Pointer& p, const PointerEvent& ev) {
    // Taken out before the calls, so a handler asking for this pointer's hovered object gets null.
    const std::vector<Entry> old = std::move(p.entered);
    p.entered.clear();
    for (const Entry& e : old)
        deliver(e.ref.get(), "onPointerExit", [&](Component& c) { c.onPointerExit(ev); });
}

// Field, handler and button are each searched for separately from the hit object upwards, so they
// may sit on three different objects.
void EventSystem::press(Pointer& p, const Hit& hit, const PointerEvent& ev) {
    Object* target = hit.graphic ? &hit.graphic->object() : nullptr;
    InputField* field = firstEnabled<InputField>(target);
    Object* handler = firstHandler(target);
    Button* button = firstEnabled<Button>(target);
    p.pressed = handler ? Entry{handler->ref(), handler->id()} : Entry{};
    p.button = button ? button->ref() : Ref<Component>();
    // Set even on a button that is not interactable: currentTint() tests for that first, and
    // click() refuses to run.
    if (button) button->pressed_ = true;
    // Listeners run from here on and may change the pointer list: `p` is not used again.
    setFocusedField(field && field->isInteractable() ? field : nullptr);
    deliver(handler, "onPointerDown", [&](Component& c) { c.onPointerDown(ev); });
}

void EventSystem::release(Pointer& p, const Hit& hit, const PointerEvent& ev) {
    // Copied and cleared before any handler runs, since a handler may change the pointer list and
    // leave `p` dangling.
    const Entry pressed = p.pressed;
    const Ref<Component> pressedButton = p.button;
    p.pressed = {};
    p.button.reset();
    deliver(pressed.ref.get(), "onPointerUp", [&](Component& c) { c.onPointerUp(ev); });
    // Looked up only after the up handlers, which may have destroyed the button.
    auto* button = dynamic_cast<Button*>(pressedButton.get());
    if (!button) return;
    button->pressed_ = false;
    Object* target = hit.graphic && !hit.graphic->isDestroyed() ? &hit.graphic->object() : nullptr;
    // A click needs the release to land on the same button or on something below it whose nearest
    // enabled button is that one. Dragging off and letting go elsewhere only ends the press.
    if (firstEnabled<Button>(target) == button) button->click();
}

}  // namespace engine::ui

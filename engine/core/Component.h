#pragma once
// Components: the scripts and widgets attached to scene objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Engine;

class Component {
  public:
    Component() = default;
    virtual ~Component() { detail::countDestruction(); }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object this component is attached to. Valid for the component's whole life.
    Object& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return life_->destroyed; }

    Ref<Component> ref() { return {this, life_}; }
    template <class T>
    Ref<T> refAs() {
        return Ref<T>(dynamic_cast<T*>(this), life_);
    }

    // Shortcuts to the object's lookups.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // Lifecycle hooks, called by the engine inside the script boundary.
    virtual void awake() {}      // once, when the object is first active
    virtual void onEnable() {}   // each time it becomes active and enabled
    virtual void start() {}      // once, before the first update
    virtual void update() {}     // once per frame while active and enabled
    virtual void onDisable() {}  // each time it stops being active and enabled
    virtual void onDestroy() {}  // when the object or component is freed
    virtual void onApplicationPause(bool /*paused*/) {}
    // Right after the object moved under another parent (see Object::setParent), whatever
    // its activity: `worldPositionStays` tells whether it kept its place in the world (its
    // local values were recomputed) or its local values.
    virtual void onParentChanged(bool /*worldPositionStays*/) {}

    // Pointer hooks, delivered by the UI event system to raycast targets.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}

    // Delayed calls: `fn` runs `delay` seconds of game time from now, unless this component
    // is destroyed first. `name` lets the call be cancelled or queried, like calling an
    // operation by name after a delay. Several may be pending at once.
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invoke(double delay, std::function<void()> fn) { invoke({}, delay, std::move(fn)); }
    // Calls this component's own `method` after `delay`: `invoke(&Cls::method, 0.5)`. Like
    // every delayed call it never runs once the component is destroyed, so the method needs
    // no guard of its own.
    template <class C>
    void invoke(void (C::*method)(), double delay) {
        static_assert(std::is_base_of_v<Component, C>, "invoke calls a component's own method");
        C* self = dynamic_cast<C*>(this);
        if (!self || !method) return reportForeignMethod();
        invoke(delay, [self, method] { (self->*method)(); });
    }
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

    // Starts a waiting routine owned by this component; it runs at once up to its first
    // wait. Returns 0 (and starts nothing) when the object is inactive.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

  private:
    friend class Object;
    // The error line of a member-pointer invoke given a method this component does not have.
    void reportForeignMethod() const;
    friend class Engine;
    Object* object_ = nullptr;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // whether onEnable was the last of onEnable/onDisable
};

}  // namespace engine

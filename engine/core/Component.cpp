/*
 * Implements a component's side of enabling, delayed calls and routines. Pending calls and
 * routines sit in lists held by the engine, each entry tagged with its owner, so cancelling and
 * querying filter those lists by this component. Enabling is handed to the engine, while disabling
 * runs its hook directly.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (isDestroyed()) return;
    if (on) {
        engine().activate(this);
    } else if (enabledState_) {
        // The flag keeps onEnable and onDisable paired; clearing it first stops a nested call from
        // repeating this onDisable.
        enabledState_ = false;
        guarded("onDisable", [this] { onDisable(); });
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !life_->destroyed && object_->activeInHierarchy();
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    if (isDestroyed() || !fn) return;
    Engine& e = engine();
    // The due time is absolute: a delay of 0.5 requested at time 10 is due at 10.5, and a negative
    // delay counts as 0.
    e.invokes_.push_back({ref(), e.time_ + (delay > 0 ? delay : 0), e.nextInvokeSeq_++,
                          std::move(name), std::move(fn)});
}

void Component::reportForeignMethod() const {
    log::error("delayed call of a method that the component on \"" + object_->name() +
               "\" does not have: not scheduled");
}

void Component::cancelInvoke(std::string_view name) {
    auto& list = engine().invokes_;
    std::erase_if(list,
                  [&](const Engine::Invoke& i) { return i.owner.get() == this && i.name == name; });
}

void Component::cancelAllInvokes() {
    std::erase_if(engine().invokes_,
                  [&](const Engine::Invoke& i) { return i.owner.get() == this; });
}

bool Component::isInvoking(std::string_view name) const {
    for (const auto& i : engine().invokes_)
        if (i.owner.get() == this && i.name == name) return true;
    return false;
}

RoutineId Component::startRoutine(Routine routine) {
    if (!routine.valid()) return 0;
    if (isDestroyed() || !object_->activeInHierarchy()) {
        log::error("routine not started: object \"" + object_->name() + "\" is inactive");
        return 0;
    }
    Engine& e = engine();
    const RoutineId id = e.nextRoutineId_++;
    Routine::Handle h = routine.release();
    e.routines_.push_back({id, ref(), h});
    // The first step runs at once, up to the first wait.
    if (e.stepRoutine(h, false)) {
        // Looked up again by id, since the first step may itself start routines and so change this
        // list.
        for (auto& r : e.routines_)
            if (r.id == id && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
    }
    return id;
}

void Component::stopRoutine(RoutineId id) {
    // Only the owner is dropped here: a routine may be stopping itself, and destroying a coroutine
    // that is not suspended is undefined behaviour.
    for (auto& r : engine().routines_)
        if (r.id == id && r.owner.get() == this) r.owner.reset();
}

void Component::stopAllRoutines() {
    engine().killRoutinesOf(this);
}

}  // namespace engine

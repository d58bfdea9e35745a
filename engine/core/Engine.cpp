/*
 * Runs the whole game from one thread of control: step() advances the clock, then calls hooks,
 * component callbacks, delayed calls and routines in a fixed order. Destruction has two stages:
 * destroy() only sets flags and queues a pointer, and freeDestroyed() later runs the farewell
 * callbacks and releases memory, so raw pointers stay usable in between. Script code is entered
 * through guarded(), which turns an exception into a log line. Because scripts may add objects,
 * hooks or routines from inside a callback, the loops go by index or work on lists moved out
 * beforehand. Scene and template builders live in process-wide registries that outlast the Engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

Engine* g_current = nullptr;
// Slack for clock sums that land just short of their target: adding 0.1 ten times gives
// 0.9999999999999999, and without it a call due at 1.0 would slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;

// A static inside a function is built on first use, so builders can be registered from static
// initialisers in other files. std::less<> lets a string_view be looked up without making a
// string.
std::map<std::string, std::function<void()>, std::less<>>& sceneRegistry() {
    static std::map<std::string, std::function<void()>, std::less<>> r;
    return r;
}
std::map<std::string, Template::Builder, std::less<>>& templateRegistry() {
    static std::map<std::string, Template::Builder, std::less<>> r;
    return r;
}

// While a scene or template builder runs, awake/onEnable wait until it returns, so the
// builder can set up fields and children first (like loading serialised content).
int g_deferDepth = 0;
// Held as Refs, so a component destroyed before the builder returns reads as null when the list is
// replayed.
std::vector<Ref<Component>> g_deferred;

}  // namespace

// Rethrowing is the way to get at the type behind an exception_ptr. A null pointer, or a thrown
// value not derived from std::exception, keeps the default text.
void reportScriptError(std::string_view where, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    log::error("exception in " + std::string(where) + ": " + what);
}

Engine::Engine() {
    // Throws before g_current is touched, and a constructor that throws gets no destructor call,
    // so the engine already running stays current.
    if (g_current) throw std::logic_error("only one Engine may exist at a time");
    g_current = this;
}

Engine::~Engine() {
    // Objects go first, while services and g_current still exist, because their onDisable and
    // onDestroy may use both. g_current is cleared last for the same reason: service destructors
    // can still call current().
    destroyAllObjects();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    while (!services_.empty()) services_.pop_back();  // newest first
    g_deferred.clear();
    g_deferDepth = 0;
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no Engine exists");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- objects

Object* Engine::createObject(std::string name, Object* parent) {
    // Marking has already passed over a destroyed parent, so a child added now would be freed with
    // it without being marked. It becomes a root instead.
    if (parent && parent->isDestroyed()) parent = nullptr;
    std::unique_ptr<Object> o(new Object(*this, std::move(name), nextObjectId_++));
    Object* raw = o.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy() : true;
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    return raw;
}

void Engine::registerComponent(Component* c) {
    components_.push_back(c);
}

// May be called repeatedly: awoken_ limits awake to one call, and enabledState_ records whether
// onEnable was delivered, so that it pairs with onDisable.
void Engine::activate(Component* c) {
    if (c->isDestroyed() || !c->object_->activeInHierarchy()) return;
    if (g_deferDepth > 0) {
        g_deferred.push_back(c->ref());
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so an awake that leads back here, or throws, is not run a second
        // time.
        c->awoken_ = true;
        guarded("awake", [c] { c->awake(); });
    }
    // Everything is tested again because awake itself may have disabled or destroyed the component
    // or deactivated its object.
    if (c->enabled_ && !c->enabledState_ && !c->isDestroyed() && c->object_->activeInHierarchy()) {
        c->enabledState_ = true;
        guarded("onEnable", [c] { c->onEnable(); });
    }
}

Engine::DeferActivation::DeferActivation(Engine& eng) : e(eng) {
    ++g_deferDepth;
}

// Only the outermost guard replays the list. For a template instantiated inside a scene builder
// the depth goes 2, 1 and nothing happens; at 0 both sets of components are activated, in the
// order they were queued.
Engine::DeferActivation::~DeferActivation() {
    if (--g_deferDepth > 0) return;
    // Moved out first: an awake may instantiate another template, which fills and replays
    // g_deferred while this loop is still running.
    auto pending = std::move(g_deferred);
    g_deferred.clear();
    for (auto& r : pending)
        if (Component* c = r.get()) e.activate(c);
}

void Engine::deactivate(Component* c) {
    if (c->enabledState_) {
        c->enabledState_ = false;
        guarded("onDisable", [c] { c->onDisable(); });
    }
    // Done even if onEnable was never delivered, so no routine outlives the deactivation.
    killRoutinesOf(c);
}

void Engine::destroy(Object* o) {
    if (!o || o->isDestroyed()) return;
    markDestroyed(o);
    // Only the top of the subtree is queued, though all of it is marked.
    destroyedObjects_.push_back(o);
}

void Engine::destroy(Component* c) {
    if (!c || c->isDestroyed()) return;
    c->life_->destroyed = true;
    // Refs trust their last check while this count stands still. Setting the flag without moving
    // the count would let them keep handing out the dead component.
    detail::countDestruction();
    destroyedComponents_.push_back(c);
}

void Engine::markDestroyed(Object* o) {
    detail::countDestruction();
    o->life_->destroyed = true;
    for (auto& c : o->components_) c->life_->destroyed = true;
    for (auto& ch : o->children_) markDestroyed(ch.get());
}

void Engine::killRoutinesOf(const Component* c) {
    // Only marks them; frames are destroyed where no routine is running.
    for (auto& r : routines_)
        if (r.owner.get() == c) r.owner.reset();
}

namespace {
void collectComponents(Object* o, std::vector<Component*>& out) {
    for (auto& c : o->components()) out.push_back(c.get());
    for (auto& ch : o->children()) collectComponents(ch.get(), out);
}
}  // namespace

// onDisable and onDestroy may destroy more things, which the next round picks up. The cap of 16
// keeps callbacks that go on creating and destroying from hanging the frame; what is left waits
// for the next call.
void Engine::freeDestroyed() {
    for (int round = 0; round < 16 && (!destroyedObjects_.empty() || !destroyedComponents_.empty());
         ++round) {
        // Only the top of each destroyed subtree is handled; its descendants go with it.
        std::vector<Object*> objects;
        // If a child and then its parent were destroyed in one frame, both are queued. The child
        // is skipped here, since erasing the parent frees it and its pointer would then dangle.
        for (Object* o : destroyedObjects_)
            if (!o->parent_ || !o->parent_->isDestroyed()) objects.push_back(o);
        destroyedObjects_.clear();
        std::vector<Component*> comps;
        for (Component* c : destroyedComponents_)
            if (!c->object_->isDestroyed()) comps.push_back(c);
        destroyedComponents_.clear();

        // Routine frames and delayed calls of dead owners go first, while the owners exist.
        std::erase_if(routines_, [](RoutineEntry& r) {
            // An owner reads as missing when it was destroyed and also when killRoutinesOf() reset
            // it, so cancelled routines are freed here too.
            if (r.owner) return false;
            if (r.handle) r.handle.destroy();
            return true;
        });
        std::erase_if(invokes_, [](const Invoke& i) { return !i.owner; });

        std::vector<Component*> dying;
        for (Object* o : objects) collectComponents(o, dying);
        for (Component* c : comps) dying.push_back(c);
        // All callbacks of the round finish before anything is freed, so one can still reach a
        // dying sibling, parent or child.
        for (Component* c : dying) {
            if (c->enabledState_) {
                c->enabledState_ = false;
                guarded("onDisable", [c] { c->onDisable(); });
            }
            guarded("onDestroy", [c] { c->onDestroy(); });
        }
        // Drops the raw pointers while their targets can still be asked; after the erasures below
        // they would dangle.
        std::erase_if(components_, [](Component* c) { return c->isDestroyed(); });

        for (Component* c : comps) {
            auto& list = c->object_->components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        for (Object* o : objects) {
            auto& list = o->parent_ ? o->parent_->children_ : roots_;
            auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
            if (it != list.end()) list.erase(it);  // frees the whole subtree
        }
    }
}

void Engine::destroyAllObjects() {
    // Marking runs no script code and leaves roots_ unchanged, so iterating over it directly
    // works.
    for (auto& r : roots_) destroy(r.get());
    freeDestroyed();
    // Frees what callbacks created during the teardown. Those objects were never marked, so they
    // go without onDisable or onDestroy.
    roots_.clear();
    components_.clear();
}

Object* Engine::findIn(const Object& o, std::string_view key, bool byTag) const {
    // An inactive or destroyed object hides its whole subtree from the search.
    if (o.isDestroyed() || !o.activeInHierarchy()) return nullptr;
    if ((byTag ? o.tag() : o.name()) == key) return const_cast<Object*>(&o);
    for (const auto& ch : o.children())
        if (auto* f = findIn(*ch, key, byTag)) return f;
    return nullptr;
}

Object* Engine::find(std::string_view name) const {
    for (const auto& r : roots_)
        if (auto* f = findIn(*r, name, false)) return f;
    return nullptr;
}

Object* Engine::findWithTag(std::string_view tag) const {
    for (const auto& r : roots_)
        if (auto* f = findIn(*r, tag, true)) return f;
    return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    std::function<void(const Object&)> walk = [&](const Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        // A match does not end the descent, so tagged objects below a tagged one are listed too,
        // after it.
        if (o.tag() == tag) out.push_back(const_cast<Object*>(&o));
        for (const auto& ch : o.children()) walk(*ch);
    };
    for (const auto& r : roots_) walk(*r);
    return out;
}

// ---------------------------------------------------------------- scenes

void Scenes::add(std::string name, std::function<void()> build) {
    sceneRegistry()[std::move(name)] = std::move(build);
}

bool Scenes::has(std::string_view name) {
    return find(name) != nullptr;
}

const std::function<void()>* Scenes::find(std::string_view name) {
    auto& r = sceneRegistry();
    auto it = r.find(name);
    // Points into a map node, which stays put when other scenes are added, so doSceneLoad() can
    // hold it while unload hooks run.
    return it == r.end() ? nullptr : &it->second;
}

bool Engine::loadScene(std::string_view name) {
    if (!Scenes::has(name)) {
        log::error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name");
        return false;
    }
    // Only a note for the end of the frame: a second request before then replaces the first.
    pendingScene_ = std::string(name);
    return true;
}

void Engine::doSceneLoad() {
    const std::string name = std::move(pendingScene_);
    // A moved-from string has no guaranteed content. It must be empty before any hook or builder
    // runs, so that a loadScene() made by one of them counts as a new request for the next frame.
    pendingScene_.clear();
    const auto* build = Scenes::find(name);
    if (!build) return;
    for (std::size_t i = 0; i < unloadHooks_.size(); ++i) {
        // A copy, as the hook may add another and make the vector reallocate.
        auto hook = unloadHooks_[i];
        guarded("scene unload", hook);
    }
    for (auto& r : roots_)
        if (!r->survivesSceneLoad()) destroy(r.get());
    // The old scene's onDestroy calls run here, before the builder creates anything new.
    freeDestroyed();
    sceneName_ = name;
    // Released when the function returns, so awake and onEnable see the finished scene and the new
    // sceneName_, even if the builder threw part way.
    DeferActivation defer(*this);
    guarded("scene " + name, *build);
}

// ---------------------------------------------------------------- templates

void Template::add(std::string name, Builder build) {
    templateRegistry()[std::move(name)] = std::move(build);
}

Template Template::named(std::string_view name) {
    auto& r = templateRegistry();
    auto it = r.find(name);
    if (it == r.end()) return {};
    // Takes a copy of the builder, so registering the name again does not change templates already
    // handed out.
    return Template(it->first, it->second);
}

Object* Template::instantiate(Object* parent, bool worldPositionStays) const {
    if (!build_) {
        log::error("template \"" + name_ + "\" is empty");
        return nullptr;
    }
    Engine& e = Engine::current();
    // Must outlive the setParent() below: awake then finds the object already under its parent. A
    // builder that throws leaves o null, and null is returned.
    Engine::DeferActivation defer(e);
    Object* o = nullptr;
    guarded("template " + name_, [&] { o = build_(); });
    if (o && parent) o->setParent(parent, worldPositionStays);
    return o;
}

// ---------------------------------------------------------------- frame loop

void Engine::addPhaseHook(Phase phase, std::function<void()> hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void Engine::addSceneUnloadHook(std::function<void()> hook) {
    unloadHooks_.push_back(std::move(hook));
}

void Engine::runHooks(Phase p) {
    // The size is read on each turn, so a hook added for the phase now running still runs in this
    // frame.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].first != p) continue;
        auto hook = hooks_[i].second;  // a copy: hooks may be added while this one runs
        guarded("frame hook", hook);
    }
}

void Engine::runUpdates() {
    // Components registered during either loop lie beyond n and wait for the next frame. The first
    // loop finishes before the second begins, so an update() can rely on the other components'
    // start() having had its turn.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guarded("start", [c] { c->start(); });
    }
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        // A component switched on by a later one's start() was already passed over above. It gets
        // no update until its own start() has run next frame.
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        guarded("update", [c] { c->update(); });
    }
}

void Engine::runInvokes() {
    // Take the due calls out first: calls scheduled while these run wait for a later frame.
    std::vector<Invoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (it->due <= time_ + kTimeEpsilon) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    // Order follows due time, then scheduling order: calls due at 2.05 (seq 4), 2.02 (seq 7) and
    // 2.05 (seq 3) run as 7, 3, 4.
    std::stable_sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& call : due) {
        // An earlier call in this batch may have destroyed the owner.
        if (!call.owner) continue;
        guarded(call.name.empty() ? "delayed call" : call.name, call.fn);
    }
}

// Asked twice a frame: the main pass can release timed, frame and condition waits, the
// end-of-frame pass only EndOfFrame ones. Wait::None passes in both.
bool Engine::routineReady(Routine::Handle h, bool endOfFrame) {
    auto& p = h.promise();
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Seconds:
            return !endOfFrame && time_ + kTimeEpsilon >= p.wakeTime;
        case Routine::Wait::Frame:
            return !endOfFrame && frame_ >= p.wakeFrame;
        case Routine::Wait::EndOfFrame:
            return endOfFrame;
        case Routine::Wait::Until: {
            if (endOfFrame) return false;
            bool ready = false;
            // Cleared only once the condition has returned. One that throws counts as met, so the
            // routine goes on instead of logging the same error every frame.
            bool failed = true;
            guarded("routine condition", [&] {
                ready = p.until && p.until();
                failed = false;
            });
            return ready || failed;
        }
        case Routine::Wait::Child:
            return p.child && routineReady(p.child, endOfFrame);
    }
    return false;
}

bool Engine::stepRoutine(Routine::Handle h, bool endOfFrame) {
    auto& p = h.promise();
    if (p.wait == Routine::Wait::Child && p.child) {
        // Recursion reaches the innermost child first. When a child finishes or fails, its frame
        // is freed and the parent resumes in this same pass, losing no frame.
        if (!stepRoutine(p.child, endOfFrame)) return false;
        p.child.destroy();
        p.child = {};
    } else if (!routineReady(h, endOfFrame)) {
        return false;
    }
    // Cleared before resuming, because the routine sets its next wait while it runs and clearing
    // afterwards would wipe that out.
    p.wait = Routine::Wait::None;
    p.until = nullptr;
    h.resume();
    if (p.error) {
        reportScriptError("routine", p.error);
        return true;
    }
    return h.done();
}

// Entries added while this runs wait for a later pass. They may also reallocate routines_, so the
// handle is copied and the entry is indexed afresh after each step.
void Engine::runRoutines(bool endOfFrame) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        Component* owner = routines_[i].owner.get();
        // An inactive object ends its routines for good; they do not pick up again on
        // reactivation.
        if (!owner || !owner->object().activeInHierarchy()) {
            routines_[i].owner.reset();
            continue;
        }
        if (stepRoutine(h, endOfFrame)) {
            // Finished: free it now (it is no longer running).
            routines_[i].owner.reset();
        }
    }
    // Erasing waits until the loop is over, when no frame is executing and no index can shift.
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (r.owner && r.handle) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

void Engine::step(double dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    time_ += dt;
    deltaTime_ = dt;
    ++frame_;

    // Runs ahead of beginFrame(), so events pushed by these hooks still count for this frame.
    runHooks(Phase::Input);
    input_.beginFrame();
    runHooks(Phase::Pointer);
    runUpdates();
    runInvokes();
    runRoutines(false);
    runHooks(Phase::Tweens);
    runHooks(Phase::Requests);
    // Freed before the end-of-frame routines, then again after them for whatever they destroyed.
    freeDestroyed();
    runRoutines(true);
    freeDestroyed();
    // A load requested earlier in the frame is therefore drawn in it; one requested by a Render
    // hook waits a frame.
    if (!pendingScene_.empty()) doSceneLoad();
    runHooks(Phase::Render);
    inFrame_ = false;
}

void Engine::stepFrames(int n) {
    const double dt = 1.0 / Screen::targetFrameRate();
    for (int i = 0; i < n; ++i) step(dt);
}

void Engine::advance(double seconds) {
    const double dt = 1.0 / Screen::targetFrameRate();
    // At 60 frames a second, advance(0.04) runs two frames of 1/60 and a last one of about 0.0067.
    // The epsilon stops a rounding remainder from adding a near-empty frame.
    const double end = time_ + seconds;
    while (time_ + kTimeEpsilon < end) step(std::min(dt, end - time_));
}

void Engine::setApplicationPaused(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        // Only destroyed components are left out; disabled and inactive ones are told as well.
        if (c->isDestroyed()) continue;
        guarded("onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
    }
}

std::size_t Engine::pendingInvokeCount() const {
    std::size_t n = 0;
    // Calls of dead owners stay listed until they fall due or freeDestroyed() removes them, so
    // they are not counted.
    for (const auto& i : invokes_)
        if (i.owner) ++n;
    return n;
}

}  // namespace engine

#pragma once
// The engine: scene tree, frame loop on a game clock, delayed calls, routines, scenes.
//
// One frame, in this order:
//   1. input      queued input events are applied (Phase::Input hooks run first)
//   2. pointer    Phase::Pointer hooks (the UI event system delivers pointer events)
//   3. updates    start() of components not yet started, then update() of all
//   4. delayed calls that are due, earliest first
//   5. routines that are due
//   6. tweens     Phase::Tweens hooks
//   7. requests   Phase::Requests hooks (web-request completions)
//   8. destruction of objects destroyed during the frame; end-of-frame routines;
//      a pending scene load
//   9. render     Phase::Render hooks
// Tests drive it by hand on virtual time with step() and advance().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

enum class Phase { Input, Pointer, Tweens, Requests, Render };

// Base of the per-engine services created by Engine::service<T>().
struct EngineService {
    virtual ~EngineService() = default;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (exactly one exists at a time).
    static Engine& current();
    static Engine* currentOrNull();

    // Clock (seconds of game time).
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    std::int64_t frameCount() const { return frame_; }
    // Runs one frame after advancing the clock by `dt` seconds.
    void step(double dt);
    // Runs frames of 1 / target frame rate until `seconds` have passed (the last frame
    // may be shorter).
    void advance(double seconds);
    // Runs `n` frames of 1 / target frame rate.
    void stepFrames(int n);

    // Objects.
    Object* createObject(std::string name, Object* parent = nullptr);
    // Marks the object, its children and their components destroyed; they are freed at
    // the end of the frame. Safe to call twice and on null.
    void destroy(Object* o);
    void destroy(Component* c);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    // The first active object with this name / tag, depth first over the scene in sibling
    // order; null when none.
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        for (const auto& r : roots_)
            if (!r->isDestroyed())
                if (auto* t = r->getComponentInChildren<T>()) return t;
        return nullptr;
    }

    // Scenes. Loading happens at the end of the current frame; an unknown name logs an
    // error line, changes nothing and returns false.
    bool loadScene(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Hooks the subsystems use to take part in the frame and in scene loads.
    void addPhaseHook(Phase phase, std::function<void()> hook);
    // Runs before a scene load drops the old scene's objects.
    void addSceneUnloadHook(std::function<void()> hook);

    // Per-engine subsystem (tweens, UI events, ...), created on first use.
    template <class T>
    T& service() {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*s);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        services_.emplace_back(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T>
    T* findService() {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }

    Input& input() { return input_; }

    // Application pause and resume (the app was sent to the background).
    void setApplicationPaused(bool paused);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Counts for tests and diagnostics.
    std::size_t pendingInvokeCount() const;
    std::size_t routineCount() const { return routines_.size(); }
    std::size_t componentCount() const { return components_.size(); }

  private:
    friend class Object;
    friend class Component;
    friend class Template;
    // Holds awake/onEnable back while a builder runs (see Engine.cpp).
    struct DeferActivation {
        Engine& e;
        explicit DeferActivation(Engine& eng);
        ~DeferActivation();
    };
    struct Invoke {
        Ref<Component> owner;
        double due;
        std::uint64_t seq;
        std::string name;
        std::function<void()> fn;
    };
    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
    };

    void registerComponent(Component* c);
    void activate(Component* c);    // awake / onEnable as needed
    void deactivate(Component* c);  // onDisable, stop routines
    void markDestroyed(Object* o);
    void runUpdates();
    void runInvokes();
    void runRoutines(bool endOfFrame);
    void freeDestroyed();
    void doSceneLoad();
    void destroyAllObjects();
    void killRoutinesOf(const Component* c);
    bool routineReady(Routine::Handle h, bool endOfFrame);
    // Resumes `h` if ready; returns true when it has finished (or failed).
    bool stepRoutine(Routine::Handle h, bool endOfFrame);
    void runHooks(Phase p);
    Object* findIn(const Object& o, std::string_view name, bool byTag) const;

    double time_ = 0, deltaTime_ = 0;
    std::int64_t frame_ = 0;
    std::uint64_t nextObjectId_ = 1, nextInvokeSeq_ = 1;
    RoutineId nextRoutineId_ = 1;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> components_;  // every live component, in creation order
    bool componentsDirty_ = false;
    std::vector<Invoke> invokes_;
    std::vector<RoutineEntry> routines_;
    std::vector<Object*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<std::pair<Phase, std::function<void()>>> hooks_;
    std::vector<std::function<void()>> unloadHooks_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    std::string sceneName_, pendingScene_;
    Input input_;
    bool quit_ = false;
    bool inFrame_ = false;
};

// Runs `fn` inside the script boundary: an exception becomes one error line naming
// `where`, and the frame goes on.
template <class F>
void guarded(std::string_view where, F&& fn);
void reportScriptError(std::string_view where, std::exception_ptr error);

template <class F>
void guarded(std::string_view where, F&& fn) {
    try {
        fn();
    } catch (...) {
        reportScriptError(where, std::current_exception());
    }
}

// Scene builders by name. A builder creates the scene's root objects.
class Scenes {
  public:
    static void add(std::string name, std::function<void()> build);
    static bool has(std::string_view name);
    static const std::function<void()>* find(std::string_view name);
};

// A template: a named builder of an object tree. Instantiating runs the builder and puts
// the new object under a parent. Fields whose names end in `Template` hold one.
class Template {
  public:
    using Builder = std::function<Object*()>;
    Template() = default;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
    // The template registered under `name` (an empty template when none is).
    static Template named(std::string_view name);
    static void add(std::string name, Builder build);

    bool valid() const { return static_cast<bool>(build_); }
    const std::string& name() const { return name_; }
    // Builds a new copy under `parent` (null: the scene root). Without
    // `worldPositionStays` the copy keeps its local placement under the parent. Returns
    // null (with an error line) for an empty template.
    Object* instantiate(Object* parent = nullptr, bool worldPositionStays = false) const;

  private:
    std::string name_;
    Builder build_;
};

// Shortcuts on the current engine.
inline Object* createObject(std::string name, Object* parent = nullptr) {
    return Engine::current().createObject(std::move(name), parent);
}
inline void destroy(Object* o) {
    Engine::current().destroy(o);
}
inline void destroy(Component* c) {
    Engine::current().destroy(c);
}
inline Object* find(std::string_view name) {
    return Engine::current().find(name);
}
inline Object* findWithTag(std::string_view tag) {
    return Engine::current().findWithTag(tag);
}
inline std::vector<Object*> findAllWithTag(std::string_view tag) {
    return Engine::current().findAllWithTag(tag);
}
inline double gameTime() {
    return Engine::current().time();
}
inline double deltaTime() {
    return Engine::current().deltaTime();
}

}  // namespace engine

#pragma once
// The tween machinery: tweens, sequences, weak handles and the per-engine tween manager.
// Game code normally includes "engine/tween/Tween.h", which adds the builders (moveTo, ...).
//
// Rules of the game clock:
// - Every running tween and sequence advances once per frame, in the engine's Tweens phase,
//   by the frame's deltaTime. A tween first advances in the first frame after the one in
//   which it was created: created at game time T (in an update, a delayed call, a routine,
//   another tween's completion action or between frames), it shows its end value in the
//   first frame whose clock reaches T + delay + duration, exactly then and not a frame
//   later. A chain (a completion action starting the next tween) thus loses no time.
// - A tween reads its start value when it starts: in the first frame it runs once its delay
//   has passed, before any tween writes in that frame. Tweens started together thus all
//   start from the scene as their creators left it (letters keep their upright start while
//   their board begins to turn; a re-parenting done right after creating a tween is taken
//   into account). A part of a sequence reads its start value when the sequence reaches it,
//   so it starts where the part before it ended. "From" tweens set their start value at
//   once and run back to the value the target had when they were created.
// - On its last frame a tween writes its end value exactly (not an interpolation of it).
// - Completion actions run on the main thread inside the script boundary, in the frame the
//   tween or sequence ends. They may start, kill or finish tweens (even all of them) safely.
// - Safe mode, always on: a tween whose target is destroyed is dropped silently the next
//   time it would touch it; it never writes to the target again and its completion action
//   does not run. A sequence that reaches a child whose target is gone is dropped the same
//   way. The manager keeps only weak handles to targets, never the targets themselves.
// - Tween objects are never recycled: each builder call makes a new one, and it is freed in
//   a later frame after it has ended or was killed. A Tween& / Sequence& returned by a
//   builder is for configuring it right away (ease, delay, completion, adding it to a
//   sequence); to refer to it later, keep its handle().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

class Animation;
class TweenManager;

// Frame times are sums of deltas and durations often come from floats: an animation counts as
// ended once it is within a microsecond of its end, so it never lands a frame late.
inline constexpr double kTimeEpsilon = 1e-6;

// A weak handle to a tween or sequence. It reads as inactive once its animation has ended,
// was killed or was freed. A handle of a tween inside a sequence stands for the sequence
// that drives it when killed or finished.
class TweenHandle {
  public:
    TweenHandle() = default;
    // The animation while it exists and has not been killed; null otherwise.
    Animation* get() const;
    // True while the animation runs: it exists, has not ended and was not killed.
    bool active() const;

  private:
    friend class Animation;
    struct Link {
        Animation* animation = nullptr;
    };
    explicit TweenHandle(std::weak_ptr<Link> link) : link_(std::move(link)) {}
    std::weak_ptr<Link> link_;
};

// Base of Tween and Sequence.
class Animation {
  public:
    virtual ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    double startDelay() const { return delay_; }
    // Seconds from the start (after the delay) to the end.
    double duration() const { return duration_; }
    Ease currentEase() const { return ease_; }
    bool hasEnded() const { return completed_; }
    // Killed, finished, ended or dropped: it will not run again.
    bool removed() const;
    bool inSequence() const { return parent_ != nullptr; }

    TweenHandle handle();

    // Whether this animation (or, for a sequence, one of its parts) writes to `o` itself or
    // to one of its components / to the component `c`.
    virtual bool animates(const Object* o) const = 0;
    virtual bool animates(const Component* c) const = 0;

  protected:
    enum class Status { Running, Ended, Lost };

    explicit Animation(TweenManager& manager);

    // Shows the state at `t` seconds after the animation's place on its timeline (its own
    // delay included). `fire`: run completion actions of parts that end. Lost: a target is
    // gone and the animation must be dropped without its completion action.
    virtual Status seek(double t, bool fire) = 0;
    // Top-level, before the frame's writes: reads start values if the animation starts at `t`.
    virtual void prepare(double /*t*/) {}

    Animation& root();
    const Animation& root() const;
    void runCompletion();
    void setEase(Ease e, EaseParams p) {
        ease_ = e;
        params_ = p;
    }
    double eased(double p) const { return evaluate(ease_, p, params_); }
    // For p in [0, 1].
    double easedWithin(double p) const { return evaluateWithin(ease_, p, params_); }

    // What every frame reads and writes, together right after the vtable pointer, ahead of
    // what only builders, completions and kills use: fewer cache lines per tween and frame.
    double elapsed_ = 0;  // top-level only: seconds advanced so far
    double delay_ = 0;
    double duration_ = 0;
    Ease ease_ = kDefaultEase;
    bool started_ = false;    // start values read
    bool atEnd_ = false;      // currently showing its end state
    bool completed_ = false;  // reached its end once (completion handled)
    bool removed_ = false;    // top-level: killed, finished or done
    bool advanced_ = false;   // top-level: has run in a frame
    EaseParams params_ = defaultParams(kDefaultEase);

    TweenManager* manager_;
    Animation* parent_ = nullptr;  // the sequence that drives it, if any
    std::size_t slot_ = 0;         // index in the manager's list while top-level
    std::int64_t bornFrame_ = 0;
    std::function<void()> onComplete_;
    std::shared_ptr<TweenHandle::Link> link_;

    friend class TweenManager;
    friend class Sequence;
    friend class TweenHandle;
};

// One value of one target running from a start value to an end value.
class Tween : public Animation {
  public:
    Tween& ease(Ease e);
    Tween& ease(Ease e, double overshoot, double period);
    Tween& delay(double seconds);
    Tween& onComplete(std::function<void()> action);

    bool animates(const Object* o) const override;
    bool animates(const Component* c) const override;

  protected:
    // `object` / `component`: identity of the target, only compared, never dereferenced.
    Tween(TweenManager& manager, double seconds, const Object* object, const Component* component);

    // Whether the target still exists.
    virtual bool alive() const = 0;
    // Reads the start value; false when the target is gone.
    virtual bool begin() = 0;
    // Shows the value at eased progress k (0 start, 1 end: the exact end value); false when
    // the target is gone.
    virtual bool write(double k) = 0;

    Status seek(double t, bool fire) override;
    // The body of seek, with alive / begin / write called on `Self`: a final tween type passes
    // itself so that they are called directly (and inlined) in the per-frame step.
    template <class Self>
    Status seekAs(Self& self, double t, bool fire);

  private:
    // The rest of seek (start, delay, end, lost target), out of line so that the step above
    // stays small.
    template <class Self>
    [[gnu::noinline]] Status seekEdges(Self& self, double t, bool fire);

    void prepare(double t) override;
    const Object* targetObject_;
    const Component* targetComponent_;
    bool startFailed_ = false;
};

template <class Self>
Animation::Status Tween::seekAs(Self& self, double t, bool fire) {
    const double local = t - delay_;
    // The common case first: started, past the start and not yet at the end.
    if (started_ && local > 0 && local < duration_ - kTimeEpsilon) [[likely]] {
        if (!self.write(easedWithin(local / duration_))) return Status::Lost;
        atEnd_ = false;
        return Status::Running;
    }
    return seekEdges(self, t, fire);
}

template <class Self>
Animation::Status Tween::seekEdges(Self& self, double t, bool fire) {
    const double local = t - delay_;
    if (startFailed_) return Status::Lost;
    if (!started_ && local < 0) return self.alive() ? Status::Running : Status::Lost;
    const bool end = local >= duration_ - kTimeEpsilon;
    if (end && atEnd_) return Status::Ended;
    if (!started_) {
        if (!self.begin()) return Status::Lost;
        started_ = true;
    }
    const double p = end ? 1.0 : (local <= 0 ? 0.0 : local / duration_);
    if (!self.write(eased(p))) return Status::Lost;
    atEnd_ = end;
    if (end && !completed_) {
        completed_ = true;
        if (fire) runCompletion();
    }
    return end ? Status::Ended : Status::Running;
}

// Tweens (and sequences) on one timeline. append places a part at the current end of the
// timeline, insert at a given time (insert(0, t) runs t alongside the start), and
// appendInterval leaves a gap. A part's own delay shifts it further within its place. The
// sequence's easing warps the time of the whole timeline (default linear, so parts keep
// their own curves); its duration is the end of its last part or interval. A tween added to
// a sequence is driven by the sequence only. Parts are added before the sequence first
// advances; a part must be a tween or sequence that has not advanced yet and is in no
// other sequence.
class Sequence final : public Animation {
  public:
    explicit Sequence(TweenManager& manager);

    Sequence& append(Animation& part);
    Sequence& insert(double atSeconds, Animation& part);
    Sequence& appendInterval(double seconds);
    Sequence& ease(Ease e);
    Sequence& ease(Ease e, double overshoot, double period);
    Sequence& delay(double seconds);
    Sequence& onComplete(std::function<void()> action);

    std::size_t partCount() const { return parts_.size(); }
    bool animates(const Object* o) const override;
    bool animates(const Component* c) const override;

  private:
    struct Part {
        double at;
        std::unique_ptr<Animation> animation;
    };
    bool adopt(Animation& part, double at);
    Status seek(double t, bool fire) override;
    void prepare(double t) override;

    std::vector<Part> parts_;  // ordered by start time, then by the order they were added
    double end_ = 0;           // end of the timeline so far (parts and intervals)
};

// The tweens of one engine: created on first use, advanced in the Tweens phase, finished and
// discarded when a scene is unloaded.
class TweenManager final : public EngineService {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    static TweenManager& of(Engine& engine) { return engine.service<TweenManager>(); }
    // The manager of the current engine.
    static TweenManager& current() { return of(Engine::current()); }

    Engine& engine() const { return engine_; }

    // Takes a new animation into the running list and returns it.
    template <class A>
    A& add(std::unique_ptr<A> animation) {
        A& ref = *animation;
        addAnimation(std::move(animation));
        return ref;
    }
    Sequence& sequence() { return add(std::make_unique<Sequence>(*this)); }

    // One frame: advances every running animation by the engine's deltaTime.
    void update();

    // Jumps every running tween and sequence to its end values; completion actions do not
    // run. Afterwards nothing is running.
    void finishAll();
    // Stops every tween and sequence where it is, without completion actions.
    void killAll();
    // The same for the animations that write to `o` (itself or one of its components) or to
    // the component `c`. Finishing may run their completion actions. Return how many.
    int finishTweensOf(const Object* o, bool runCompletion = false);
    int killTweensOf(const Object* o);
    int killTweensOf(const Component* c);
    bool isTweening(const Object* o) const;
    // Top-level tweens and sequences still running.
    std::size_t activeCount() const;

    // Finish / kill one animation (for a part of a sequence: the sequence that drives it).
    void finish(Animation& a, bool runCompletion);
    void kill(Animation& a);

    // A seed for effects that draw random characters, different for each call.
    std::uint32_t nextSeed();

  private:
    friend class Sequence;
    void addAnimation(std::unique_ptr<Animation> a);
    // Hands a top-level animation over to a sequence; null when it is not in the list.
    std::unique_ptr<Animation> release(Animation& a);
    // Marks a top-level animation as over; it is freed at the next compaction.
    void drop(Animation& top);
    // Frees removed animations (never while the frame pass runs); does nothing while the
    // list has no gaps.
    void compact();

    Engine& engine_;
    std::vector<std::unique_ptr<Animation>> active_;
    std::size_t running_ = 0;  // animations in active_ that are not removed
    std::size_t gaps_ = 0;     // removed animations and empty slots in active_
    bool unstarted_ = false;   // active_ may hold animations that have not started yet
    bool inPass_ = false;
    std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace engine::tween

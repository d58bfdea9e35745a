#include "engine/tween/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::tween {
namespace {

double sanitiseSeconds(double s) {
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

// Clears the pass flag however the pass ends.
struct PassScope {
    bool& flag;
    explicit PassScope(bool& f) : flag(f) { flag = true; }
    ~PassScope() { flag = false; }
};

}  // namespace

// ---------------------------------------------------------------- handles

Animation* TweenHandle::get() const {
    auto link = link_.lock();
    if (!link || !link->animation) return nullptr;
    return link->animation->removed() ? nullptr : link->animation;
}

bool TweenHandle::active() const {
    const Animation* a = get();
    return a && !a->hasEnded();
}

// ---------------------------------------------------------------- Animation

Animation::Animation(TweenManager& manager)
    : manager_(&manager), bornFrame_(manager.engine().frameCount()) {}

Animation::~Animation() {
    if (link_) link_->animation = nullptr;
}

TweenHandle Animation::handle() {
    if (!link_) {
        link_ = std::make_shared<TweenHandle::Link>();
        link_->animation = this;
    }
    return TweenHandle(link_);
}

Animation& Animation::root() {
    Animation* a = this;
    while (a->parent_) a = a->parent_;
    return *a;
}

const Animation& Animation::root() const {
    const Animation* a = this;
    while (a->parent_) a = a->parent_;
    return *a;
}

bool Animation::removed() const {
    return root().removed_;
}

void Animation::runCompletion() {
    if (!onComplete_) return;
    // A copy: the action may kill or finish this very animation.
    auto action = onComplete_;
    guarded("tween completion", action);
}

// ---------------------------------------------------------------- Tween

Tween::Tween(TweenManager& manager, double seconds, const Object* object,
             const Component* component)
    : Animation(manager), targetObject_(object), targetComponent_(component) {
    duration_ = sanitiseSeconds(seconds);
}

Tween& Tween::ease(Ease e) {
    setEase(e, defaultParams(e));
    return *this;
}

Tween& Tween::ease(Ease e, double overshoot, double period) {
    setEase(e, {overshoot, period});
    return *this;
}

Tween& Tween::delay(double seconds) {
    delay_ = sanitiseSeconds(seconds);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    return *this;
}

bool Tween::animates(const Object* o) const {
    return o && targetObject_ == o;
}

bool Tween::animates(const Component* c) const {
    return c && targetComponent_ == c;
}

void Tween::prepare(double t) {
    if (started_ || t - delay_ < 0) return;
    // A target that is gone: seek drops the tween without trying again.
    if (begin())
        started_ = true;
    else
        startFailed_ = true;
}

Animation::Status Tween::seek(double t, bool fire) {
    return seekAs(*this, t, fire);
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(TweenManager& manager) : Animation(manager) {
    setEase(Ease::Linear, defaultParams(Ease::Linear));
}

Sequence& Sequence::append(Animation& part) {
    adopt(part, end_);
    return *this;
}

Sequence& Sequence::insert(double atSeconds, Animation& part) {
    adopt(part, sanitiseSeconds(atSeconds));
    return *this;
}

Sequence& Sequence::appendInterval(double seconds) {
    if (advanced_ || root().advanced_) {
        log::error("tween: an interval cannot be added to a sequence that is already running");
        return *this;
    }
    end_ += sanitiseSeconds(seconds);
    duration_ = std::max(duration_, end_);
    return *this;
}

Sequence& Sequence::ease(Ease e) {
    setEase(e, defaultParams(e));
    return *this;
}

Sequence& Sequence::ease(Ease e, double overshoot, double period) {
    setEase(e, {overshoot, period});
    return *this;
}

Sequence& Sequence::delay(double seconds) {
    delay_ = sanitiseSeconds(seconds);
    return *this;
}

Sequence& Sequence::onComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    return *this;
}

bool Sequence::animates(const Object* o) const {
    for (const Part& p : parts_)
        if (p.animation->animates(o)) return true;
    return false;
}

bool Sequence::animates(const Component* c) const {
    for (const Part& p : parts_)
        if (p.animation->animates(c)) return true;
    return false;
}

bool Sequence::adopt(Animation& part, double at) {
    // A killed part (for example a tween built for a missing target) is left out quietly.
    if (part.removed_) return false;
    if (&part == this || part.parent_ || part.manager_ != manager_) {
        log::error("tween: a part can belong to one sequence only");
        return false;
    }
    if (part.advanced_) {
        log::error("tween: a tween that is already running cannot join a sequence");
        return false;
    }
    if (advanced_ || root().advanced_ || removed()) {
        log::error("tween: parts cannot be added to a sequence that is already running");
        return false;
    }
    for (const Animation* a = this; a; a = a->parent_) {
        if (a == &part) {
            log::error("tween: a sequence cannot contain itself");
            return false;
        }
    }
    std::unique_ptr<Animation> owned = manager_->release(part);
    if (!owned) {
        log::error("tween: the part is not a running tween");
        return false;
    }
    owned->parent_ = this;
    const double partEnd = at + owned->delay_ + owned->duration_;
    auto pos = std::upper_bound(parts_.begin(), parts_.end(), at,
                                [](double v, const Part& p) { return v < p.at; });
    parts_.insert(pos, Part{at, std::move(owned)});
    end_ = std::max(end_, partEnd);
    duration_ = std::max(duration_, end_);
    return true;
}

void Sequence::prepare(double t) {
    if (started_ || t - delay_ < 0) return;
    // Parts placed at the very start begin with the sequence: they read their start values
    // with the other tweens starting in this frame.
    for (const Part& p : parts_)
        if (p.at == 0) p.animation->prepare(0);
}

Animation::Status Sequence::seek(double t, bool fire) {
    const double local = t - delay_;
    if (!started_ && local < 0) return Status::Running;
    if (!started_) {
        // Parts may have been given delays after they were added: lay the timeline out now.
        for (const Part& p : parts_)
            duration_ = std::max(duration_, p.at + p.animation->delay_ + p.animation->duration_);
        started_ = true;
    }
    const bool end = local >= duration_ - kTimeEpsilon;
    if (end && atEnd_) return Status::Ended;

    double warped = 0;
    if (duration_ > 0) {
        const double p = end ? 1.0 : std::max(0.0, local) / duration_;
        const double k = eased(p);
        warped = (end && k == 1.0) ? duration_ : std::clamp(k, 0.0, 1.0) * duration_;
    }
    // Parts in timeline order, so a later part starts from where an earlier one ended.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Animation& part = *parts_[i].animation;
        const double pt = warped - parts_[i].at;
        if (pt < 0 && !part.started_) continue;
        const Status s = part.seek(pt, fire);
        // A completion action may have killed or finished this sequence.
        if (removed()) return Status::Lost;
        if (s == Status::Lost) return Status::Lost;
    }
    atEnd_ = end;
    if (end && !completed_) {
        completed_ = true;
        if (fire) runCompletion();
    }
    return end ? Status::Ended : Status::Running;
}

// ---------------------------------------------------------------- TweenManager

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    engine_.addPhaseHook(Phase::Tweens, [this] { update(); });
    // A scene load leaves no tween behind: everything jumps to its end and is discarded.
    engine_.addSceneUnloadHook([this] {
        finishAll();
        killAll();
    });
}

TweenManager::~TweenManager() {
    // Freed after the list is detached, in case an action's captures touch the manager.
    auto doomed = std::move(active_);
    active_.clear();
}

void TweenManager::addAnimation(std::unique_ptr<Animation> a) {
    a->slot_ = active_.size();
    unstarted_ = true;
    if (!a->removed_) ++running_;
    active_.push_back(std::move(a));
}

std::unique_ptr<Animation> TweenManager::release(Animation& a) {
    if (a.slot_ >= active_.size() || active_[a.slot_].get() != &a) return nullptr;
    if (!a.removed_) --running_;
    ++gaps_;
    return std::move(active_[a.slot_]);  // the empty slot goes at the next compaction
}

void TweenManager::drop(Animation& top) {
    if (top.removed_) return;
    top.removed_ = true;
    --running_;
    ++gaps_;
}

void TweenManager::compact() {
    // Nothing ended, was killed or left for a sequence: the list is already dense.
    if (inPass_ || gaps_ == 0) return;
    gaps_ = 0;
    std::vector<std::unique_ptr<Animation>> doomed;
    std::size_t w = 0;
    for (std::size_t r = 0; r < active_.size(); ++r) {
        if (!active_[r]) continue;
        if (active_[r]->removed_) {
            doomed.push_back(std::move(active_[r]));
            continue;
        }
        if (w != r) active_[w] = std::move(active_[r]);
        active_[w]->slot_ = w;
        ++w;
    }
    active_.resize(w);
    // `doomed` frees the removed animations here, with the list already consistent.
}

void TweenManager::update() {
    compact();
    const double dt = engine_.deltaTime();
    const std::int64_t frame = engine_.frameCount();
    {
        PassScope pass(inPass_);
        // Only what runs at the start of the pass: animations started by completion
        // actions during it wait for the next frame (their clock starts now).
        const std::size_t n = active_.size();
        const bool startsPossible = unstarted_;
        unstarted_ = false;  // set again below, and by every animation added from now on
        if (startsPossible) {
            // First every tween that starts now reads its start value, then all of them
            // write: one tween's first step must not move the start of another started with
            // it.
            for (std::size_t i = 0; i < n; ++i) {
                Animation* a = active_[i].get();
                if (!a || a->removed_) continue;
                if (a->bornFrame_ >= frame) {
                    unstarted_ = true;
                    continue;
                }
                a->elapsed_ += dt;
                a->advanced_ = true;
                if (!a->started_) a->prepare(a->elapsed_);
            }
            for (std::size_t i = 0; i < n; ++i) {
                Animation* a = active_[i].get();
                if (!a || a->removed_ || !a->advanced_ || a->bornFrame_ >= frame) continue;
                if (a->seek(a->elapsed_, true) != Animation::Status::Running)
                    drop(*a);
                else if (!a->started_)
                    unstarted_ = true;  // still in its delay
            }
        } else {
            // Everything in the list has started (and so has advanced before): one pass
            // advances and writes.
            for (std::size_t i = 0; i < n; ++i) {
                Animation* a = active_[i].get();
                if (!a || a->removed_) continue;
                a->elapsed_ += dt;
                if (a->seek(a->elapsed_, true) != Animation::Status::Running) drop(*a);
            }
        }
    }
    compact();
}

void TweenManager::finish(Animation& a, bool runCompletion) {
    Animation& r = a.root();
    if (r.removed_) return;
    // Whatever the outcome (ended, or a target already gone), it is over.
    r.seek(r.delay_ + r.duration_ + kTimeEpsilon, runCompletion);
    drop(r);
}

void TweenManager::kill(Animation& a) {
    drop(a.root());
}

void TweenManager::finishAll() {
    // Index loop over the size at the start: nothing runs that could add more, but stay safe.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n && i < active_.size(); ++i)
        if (Animation* a = active_[i].get()) finish(*a, false);
}

void TweenManager::killAll() {
    for (auto& a : active_)
        if (a) drop(*a);
}

int TweenManager::finishTweensOf(const Object* o, bool runCompletion) {
    if (!o) return 0;
    int count = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n && i < active_.size(); ++i) {
        Animation* a = active_[i].get();
        if (!a || a->removed_ || !a->animates(o)) continue;
        finish(*a, runCompletion);
        ++count;
    }
    return count;
}

int TweenManager::killTweensOf(const Object* o) {
    if (!o) return 0;
    int count = 0;
    for (auto& a : active_) {
        if (!a || a->removed_ || !a->animates(o)) continue;
        drop(*a);
        ++count;
    }
    return count;
}

int TweenManager::killTweensOf(const Component* c) {
    if (!c) return 0;
    int count = 0;
    for (auto& a : active_) {
        if (!a || a->removed_ || !a->animates(c)) continue;
        drop(*a);
        ++count;
    }
    return count;
}

bool TweenManager::isTweening(const Object* o) const {
    for (const auto& a : active_)
        if (a && !a->removed_ && a->animates(o)) return true;
    return false;
}

std::size_t TweenManager::activeCount() const {
    return running_;
}

std::uint32_t TweenManager::nextSeed() {
    // xorshift32: a different, repeatable seed per call.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
}

}  // namespace engine::tween

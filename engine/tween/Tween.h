#pragma once
// Tween builders and the global tween operations, on the current engine.
//
//   moveTo(star, counter->position(), 0.7).ease(Ease::InSine).onComplete([] { ... });
//   sequence(moveTo(o, a, 0.5), moveTo(o, b, 0.6)).ease(Ease::InFlash).onComplete(f);
//   sequence().append(moveTo(o, p, d)).insert(0, scaleTo(o, 0.6f, 1.0));
//
// Every builder makes a new tween that starts on its own (see Animation.h for the clock,
// start values, safe mode and completion rules). Durations and delays are in seconds of game
// time; a duration of 0 or less makes the tween jump to its end in the first frame it runs.
// The default easing is out-quad (kDefaultEase). A null target writes one error line and
// gives a tween that never runs (and never calls its completion action).
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Animation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Text.h"

namespace engine::tween {

// ---------------------------------------------------------------- global operations

// Creates the tween system of the current engine now (it is otherwise created on first use).
// Safe mode is always on and tweens are never recycled; there is nothing to configure.
void initialize();
// Every running tween and sequence jumps to its end values, without completion actions.
void finishAll();
// Every tween and sequence stops where it is, without completion actions.
void killAll();
// Per target: the tweens and sequences that write to `o` (or one of its components).
int finishTweensOf(const Object* o, bool runCompletion = false);
int killTweensOf(const Object* o);
int killTweensOf(const Component* c);
bool isTweening(const Object* o);
// By handle (a part of a sequence stands for its sequence).
void finish(const TweenHandle& h, bool runCompletion = false);
void kill(const TweenHandle& h);
// Top-level tweens and sequences still running.
std::size_t activeTweenCount();

// ---------------------------------------------------------------- transforms

// World position: whole vector, or one axis (the other axes are left as they are each frame).
Tween& moveTo(Object* o, Vec3 to, double seconds);
Tween& moveXTo(Object* o, float x, double seconds);
Tween& moveYTo(Object* o, float y, double seconds);
Tween& moveZTo(Object* o, float z, double seconds);
// Local position.
Tween& localMoveTo(Object* o, Vec3 to, double seconds);
Tween& localMoveXTo(Object* o, float x, double seconds);
Tween& localMoveYTo(Object* o, float y, double seconds);
Tween& localMoveZTo(Object* o, float z, double seconds);
// Local scale to a value (a float is the same on all three axes).
Tween& scaleTo(Object* o, Vec3 to, double seconds);
Tween& scaleTo(Object* o, float uniform, double seconds);
// Local scale from a value back to the scale the object has now: the object takes `from` at
// once and returns to its present scale over `seconds`.
Tween& scaleFrom(Object* o, Vec3 from, double seconds);
Tween& scaleFrom(Object* o, float uniform, double seconds);
// Rotation to Euler angles in degrees, world or local, each axis the shorter way round (a
// half turn goes the positive way). The end value is written exactly as given.
Tween& rotateTo(Object* o, Vec3 euler, double seconds);
Tween& localRotateTo(Object* o, Vec3 euler, double seconds);

// ---------------------------------------------------------------- sequences

// A new, empty sequence.
Sequence& sequence();
// A new sequence of these parts, appended one after the other.
template <class... Parts>
Sequence& sequence(Parts&... parts) {
    Sequence& s = sequence();
    (s.append(parts), ...);
    return s;
}

// ---------------------------------------------------------------- implementation details

namespace detail {

// The value at eased progress k; exact at both ends.
template <class V>
V mixValues(const V& a, const V& b, double k) {
    if (k == 1.0) return b;
    if (k == 0.0) return a;
    if constexpr (std::is_floating_point_v<V>)
        return a + (b - a) * static_cast<V>(k);
    else
        return a + (b - a) * static_cast<float>(k);
}

// Each axis of `to` moved by whole turns to lie within half a turn of `from`.
Vec3 nearestAngles(Vec3 from, Vec3 to);

// A tween of one value of a target of type T, read and written through `Access` (an object
// with `V get(T&)` and `void set(T&, V)`).
template <class T, class V, class Access>
class ValueTween final : public Tween {
  public:
    ValueTween(TweenManager& m, Ref<T> target, const Object* object, const Component* component,
               V to, double seconds, Access access)
        : Tween(m, seconds, object, component),
          to_(to),
          via_(to),
          access_(std::move(access)),
          target_(std::move(target)) {}

    // A "from" tween: starts at `from` (shown at once) and ends at the present value.
    void startFromHere(V from) {
        if (T* t = target_.get()) {
            if (!call([&] { to_ = via_ = access_.get(*t); })) return;
            from_ = from;
            fixedStart_ = true;
            call([&] { access_.set(*t, from_); });
        }
    }
    // Angles: run each axis the shorter way round.
    void shortestWay() { shortest_ = true; }

  private:
    friend class Tween;
    Status seek(double t, bool fire) override { return seekAs(*this, t, fire); }
    bool alive() const override { return target_.alive(); }
    bool begin() override {
        T* t = target_.get();
        if (!t) return false;
        if (!fixedStart_ && !call([&] { from_ = access_.get(*t); })) return false;
        if constexpr (std::is_same_v<V, Vec3>)
            if (shortest_) via_ = nearestAngles(from_, to_);
        return true;
    }
    bool write(double k) override {
        T* t = target_.get();
        if (!t) return false;
        const V v = k == 1.0 ? to_ : mixValues(from_, via_, k);
        return call([&] { access_.set(*t, v); });
    }
    // Access functions may be user code (see to()): an exception drops the tween.
    template <class F>
    bool call(F&& f) {
        bool ok = false;
        guarded("tween value", [&] {
            f();
            ok = true;
        });
        return ok;
    }

    // In the order a frame reads them.
    V from_{}, to_, via_;
    Access access_;
    Ref<T> target_;
    bool fixedStart_ = false, shortest_ = false;
};

template <class Get, class Set>
struct FunctionAccess {
    Get getter;
    Set setter;
    template <class T>
    auto get(T& t) const {
        return getter(t);
    }
    template <class T, class V>
    void set(T& t, const V& v) const {
        setter(t, v);
    }
};

template <class G>
struct AlphaAccess {
    float get(G& g) const { return g.color().a; }
    void set(G& g, float a) const {
        auto c = g.color();
        c.a = a;
        g.setColor(c);
    }
};

template <class L>
class TextTween final : public Tween {
  public:
    TextTween(TweenManager& m, L* label, std::string to, double seconds, Scramble scramble,
              bool richTextAware)
        : Tween(m, seconds, label ? &label->object() : nullptr, label),
          target_(label ? label->template refAs<L>() : Ref<L>()),
          to_(std::move(to)),
          scramble_(scramble),
          richTextAware_(richTextAware),
          seed_(m.nextSeed()) {}

  private:
    bool alive() const override { return target_.alive(); }
    bool begin() override {
        L* l = target_.get();
        if (!l) return false;
        const bool rich = richTextAware_ && l->richText();
        morph_ = TextMorph(std::string(l->text()), to_, rich, scramble_, seed_);
        return true;
    }
    bool write(double k) override {
        L* l = target_.get();
        if (!l) return false;
        l->setText(k == 1.0 ? to_ : morph_.at(std::clamp(k, 0.0, 1.0)));
        return true;
    }

    Ref<L> target_;
    std::string to_;
    Scramble scramble_;
    bool richTextAware_;
    std::uint32_t seed_;
    TextMorph morph_;
};

void reportMissingTarget(const char* builder);

template <class T, class V, class Access>
Tween& makeValueTween(const char* builder, Ref<T> target, const Object* object,
                      const Component* component, V to, double seconds, Access access) {
    auto& m = TweenManager::current();
    const bool missing = !object && !component;
    if (missing) reportMissingTarget(builder);
    auto t = std::make_unique<ValueTween<T, V, Access>>(m, std::move(target), object, component, to,
                                                        seconds, std::move(access));
    auto& ref = m.add(std::move(t));
    if (missing) m.kill(ref);
    return ref;
}

}  // namespace detail

// ---------------------------------------------------------------- images, texts, any value

// The alpha of an image or any graphic: G is a component with `color()` returning a colour
// with a float member `a`, and `setColor(colour)`. Red, green and blue are left as they are.
template <class G>
Tween& fadeTo(G* graphic, float alpha, double seconds) {
    Ref<G> ref = graphic ? graphic->template refAs<G>() : Ref<G>();
    return detail::makeValueTween("fadeTo", std::move(ref), graphic ? &graphic->object() : nullptr,
                                  graphic, alpha, seconds, detail::AlphaAccess<G>{});
}

// Rewrites a text label's text to `text` over `seconds` (see Text.h for what shows on the
// way). L is a component with `text()`, `setText(std::string)` and `bool richText()`; tags are
// kept whole when `richTextAware` and the label renders rich text.
template <class L>
Tween& textTo(L* label, std::string text, double seconds, Scramble scramble,
              bool richTextAware = true) {
    auto& m = TweenManager::current();
    if (!label) detail::reportMissingTarget("textTo");
    auto& ref = m.add(std::make_unique<detail::TextTween<L>>(m, label, std::move(text), seconds,
                                                             scramble, richTextAware));
    if (!label) m.kill(ref);
    return ref;
}
// `scramble` true scrambles with all letters and digits (Scramble::All).
template <class L>
Tween& textTo(L* label, std::string text, double seconds, bool scramble = false,
              bool richTextAware = true) {
    return textTo(label, std::move(text), seconds, scramble ? Scramble::All : Scramble::None,
                  richTextAware);
}

// Any value of any target: `get(T&)` reads it, `set(T&, V)` writes it. V is float, double,
// Vec2, Vec3 or any type with +, - and * float. T is an Object or a Component type.
template <class T, class Get, class Set, class V>
Tween& to(Ref<T> target, Get get, Set set, V end, double seconds) {
    const Object* object = nullptr;
    const Component* component = nullptr;
    if (T* t = target.get()) {
        if constexpr (std::is_base_of_v<Object, T>) {
            object = t;
        } else {
            component = t;
            object = &t->object();
        }
    }
    return detail::makeValueTween("to", std::move(target), object, component, end, seconds,
                                  detail::FunctionAccess<Get, Set>{std::move(get), std::move(set)});
}

}  // namespace engine::tween

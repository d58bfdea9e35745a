/*
 * Builds tweens of an object's position, scale and rotation, and forwards the global operations to
 * the TweenManager that is current at the call. A builder picks a small accessor struct and goes
 * through objectTween to detail::makeValueTween, which adds the tween to the manager. The concrete
 * type comes back, so scale-from and rotation builders can still adjust the tween before it
 * begins. Accessors hold at most an axis index and get the object on each call, so the running
 * state lives in the tween and the manager.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine::tween {
namespace detail {

void reportMissingTarget(const char* builder) {
    log::error(std::string("tween: ") + builder + " called without a target");
}

namespace {

// Since fmod keeps the sign and stays within a full turn, one correction is enough. From 350 to 10
// the difference -340 becomes 20 and the result is 370: it may leave the usual range, so
// ValueTween only steers by it and writes the given angle at the end.
float nearestAngle(float from, float to) {
    // The difference wrapped into (-180, 180]: a half turn goes the positive way.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // -180 itself is included, so going from 180 to 0 runs up to 360.
    if (d <= -180.0f) d += 360.0f;
    return from + d;
}

}  // namespace

Vec3 nearestAngles(Vec3 from, Vec3 to) {
    return {nearestAngle(from.x, to.x), nearestAngle(from.y, to.y), nearestAngle(from.z, to.z)};
}

}  // namespace detail

namespace {

// Accessors of the transform. Axis tweens read the whole vector every frame and change only
// their axis, so another tween (or a script) may drive the other axes at the same time.
struct LocalPosition {
    Vec3 get(Object& o) const { return o.localPosition(); }
    void set(Object& o, Vec3 v) const { o.setLocalPosition(v); }
};
struct WorldPosition {
    Vec3 get(Object& o) const { return o.position(); }
    void set(Object& o, Vec3 v) const { o.setPosition(v); }
};
// The result refers into `v`, so callers pass a local copy and must store it back. Any axis other
// than 0 or 1 means z.
float& axisOf(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
struct LocalPositionAxis {
    int axis;
    float get(Object& o) const {
        Vec3 p = o.localPosition();
        return axisOf(p, axis);
    }
    void set(Object& o, float x) const {
        Vec3 p = o.localPosition();
        axisOf(p, axis) = x;
        o.setLocalPosition(p);
    }
};
struct WorldPositionAxis {
    int axis;
    float get(Object& o) const {
        Vec3 p = o.position();
        return axisOf(p, axis);
    }
    void set(Object& o, float x) const {
        Vec3 p = o.position();
        axisOf(p, axis) = x;
        o.setPosition(p);
    }
};
struct LocalScale {
    Vec3 get(Object& o) const { return o.localScale(); }
    void set(Object& o, Vec3 v) const { o.setLocalScale(v); }
};
struct LocalEuler {
    Vec3 get(Object& o) const { return o.localEulerAngles(); }
    void set(Object& o, Vec3 v) const { o.setLocalEulerAngles(v); }
};
struct WorldEuler {
    Vec3 get(Object& o) const { return o.eulerAngles(); }
    void set(Object& o, Vec3 v) const { o.setEulerAngles(v); }
};

// The downcast below holds because makeValueTween creates exactly this ValueTween for the same V
// and Access; change the two together. V is deduced from `to`, so it must be the type the accessor
// reads and writes: float for one axis, Vec3 for a whole vector.
template <class V, class Access>
detail::ValueTween<Object, V, Access>& objectTween(const char* builder, Object* o, V to,
                                                   double seconds, Access access) {
    // A null `o` passes an empty Ref and a null object, which makes makeValueTween report the
    // error and kill the tween, yet callers still get a reference to chain on.
    Tween& t = detail::makeValueTween(builder, o ? o->ref() : Ref<Object>(), o, nullptr, to,
                                      seconds, std::move(access));
    return static_cast<detail::ValueTween<Object, V, Access>&>(t);
}

}  // namespace

// ---------------------------------------------------------------- global operations

void initialize() {
    TweenManager::current();
}

void finishAll() {
    TweenManager::current().finishAll();
}

void killAll() {
    TweenManager::current().killAll();
}

int finishTweensOf(const Object* o, bool runCompletion) {
    return TweenManager::current().finishTweensOf(o, runCompletion);
}

int killTweensOf(const Object* o) {
    return TweenManager::current().killTweensOf(o);
}

int killTweensOf(const Component* c) {
    return TweenManager::current().killTweensOf(c);
}

bool isTweening(const Object* o) {
    return TweenManager::current().isTweening(o);
}

// A handle that yields no animation makes the call do nothing.
void finish(const TweenHandle& h, bool runCompletion) {
    if (Animation* a = h.get()) TweenManager::current().finish(*a, runCompletion);
}

void kill(const TweenHandle& h) {
    if (Animation* a = h.get()) TweenManager::current().kill(*a);
}

std::size_t activeTweenCount() {
    return TweenManager::current().activeCount();
}

// ---------------------------------------------------------------- transforms

Tween& moveTo(Object* o, Vec3 to, double seconds) {
    return objectTween("moveTo", o, to, seconds, WorldPosition{});
}
Tween& moveXTo(Object* o, float x, double seconds) {
    return objectTween("moveXTo", o, x, seconds, WorldPositionAxis{0});
}
Tween& moveYTo(Object* o, float y, double seconds) {
    return objectTween("moveYTo", o, y, seconds, WorldPositionAxis{1});
}
Tween& moveZTo(Object* o, float z, double seconds) {
    return objectTween("moveZTo", o, z, seconds, WorldPositionAxis{2});
}

Tween& localMoveTo(Object* o, Vec3 to, double seconds) {
    return objectTween("localMoveTo", o, to, seconds, LocalPosition{});
}
Tween& localMoveXTo(Object* o, float x, double seconds) {
    return objectTween("localMoveXTo", o, x, seconds, LocalPositionAxis{0});
}
Tween& localMoveYTo(Object* o, float y, double seconds) {
    return objectTween("localMoveYTo", o, y, seconds, LocalPositionAxis{1});
}
Tween& localMoveZTo(Object* o, float z, double seconds) {
    return objectTween("localMoveZTo", o, z, seconds, LocalPositionAxis{2});
}

Tween& scaleTo(Object* o, Vec3 to, double seconds) {
    return objectTween("scaleTo", o, to, seconds, LocalScale{});
}
Tween& scaleTo(Object* o, float uniform, double seconds) {
    return objectTween("scaleTo", o, Vec3{uniform, uniform, uniform}, seconds, LocalScale{});
}

// `from` is passed as the end value only to fill the slot: startFromHere replaces it with the
// scale read now, then writes `from`. With the object at 1 and `from` 0, it shows 0 at once and
// ends at 1. Called midway through another scale tween, it takes that in-between scale as its end.
Tween& scaleFrom(Object* o, Vec3 from, double seconds) {
    auto& t = objectTween("scaleFrom", o, from, seconds, LocalScale{});
    t.startFromHere(from);
    return t;
}
Tween& scaleFrom(Object* o, float uniform, double seconds) {
    return scaleFrom(o, Vec3{uniform, uniform, uniform}, seconds);
}

// shortestWay only sets a flag; begin() uses it once the start angle is known. From 350 to 10 an
// axis passes through 360 towards 370, and the last write is 10.
Tween& rotateTo(Object* o, Vec3 euler, double seconds) {
    auto& t = objectTween("rotateTo", o, euler, seconds, WorldEuler{});
    t.shortestWay();
    return t;
}
Tween& localRotateTo(Object* o, Vec3 euler, double seconds) {
    auto& t = objectTween("localRotateTo", o, euler, seconds, LocalEuler{});
    t.shortestWay();
    return t;
}

// ---------------------------------------------------------------- sequences

Sequence& sequence() {
    return TweenManager::current().sequence();
}

}  // namespace engine::tween

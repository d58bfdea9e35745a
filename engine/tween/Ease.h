#pragma once
// Easing curves as plain functions of the normalised time t in [0, 1]: 0 is the start of a
// tween, 1 its end, and the result is the share of the way from the start value to the end
// value (it may leave [0, 1] for the overshooting curves: back, elastic).
//
// The set: linear; Robert Penner's equations (sine, quad, cubic, quart, quint, expo, circ,
// back, elastic, bounce, each as in, out and in-out) with his default parameters; and the
// flash family (flash, in-flash, out-flash, in-out-flash).
//
// Parameters (EaseParams, per tween; defaultParams() gives the values used when none are set):
// - Back: `overshoot` is Penner's s, default 1.70158; the in-out curve uses s * 1.525.
// - Elastic: `overshoot` is the amplitude a (values below 1 count as 1, default 1), `period`
//   the period p as a share of the duration; 0 (the default) means Penner's 0.3, or 0.45 for
//   in-out.
// - Flash: `overshoot` is the number of flashes N (truncated, at least 1; default 1) and
//   `period` the power P in [-1, 1] (default 0). The time is cut into N equal steps; odd
//   steps run the base curve from the start value to the end value, even steps run it back,
//   so an odd N ends on the end value and an even N on the start value. The base curve is
//   linear for flash, quad-in for in-flash, quad-out for out-flash and quad-in-out for
//   in-out-flash. P = 0 keeps every flash at full strength; P > 0 makes the flashes weaker
//   over time (their distance from the final value shrinks by the factor 1 - P * t);
//   P < 0 starts them weak and lets them grow (the value is scaled by 1 - |P| * (1 - t)).
//   Both weightings are continuous and keep both ends exact. With the defaults the flash
//   curves equal linear, quad-in, quad-out and quad-in-out.
// Every curve gives exactly 0 at t = 0; every curve but the flash family with an even N
// gives exactly 1 at t = 1. Values of t outside [0, 1] are clamped.
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Number of members of Ease; they are numbered 0 to kEaseCount - 1 in the order above.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The easing of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline constexpr double kBackOvershoot = 1.70158;

struct EaseParams {
    double overshoot = 0;
    double period = 0;
};

// The parameters a curve uses unless a tween sets others.
EaseParams defaultParams(Ease e);

// The curve `e` at time t, with its default parameters / with `params`.
double evaluate(Ease e, double t);
double evaluate(Ease e, double t, EaseParams params);
// The same for a time already known to lie in [0, 1], as a running tween's is: the default
// curve is computed in place (on [0, 1] its formula is exact at both ends, so it needs no
// clamping), the others as by evaluate.
inline double evaluateWithin(Ease e, double t, EaseParams params) {
    if (e == Ease::OutQuad) return t * (2 - t);
    return evaluate(e, t, params);
}

// Canonical name, e.g. "OutQuad", "InOutSine", "Linear", "InFlash".
std::string_view easeName(Ease e);
// Lookup by name, ignoring case, '-', '_', '.', spaces and a leading "ease": "OutQuad",
// "out-quad", "easeOutQuad" and "quad.out" all give OutQuad. Unknown names give nothing.
std::optional<Ease> easeFromName(std::string_view name);

// The equations themselves.
namespace easing {
double linear(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inQuart(double t);
double outQuart(double t);
double inOutQuart(double t);
double inQuint(double t);
double outQuint(double t);
double inOutQuint(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inCirc(double t);
double outCirc(double t);
double inOutCirc(double t);
double inBack(double t, double s = kBackOvershoot);
double outBack(double t, double s = kBackOvershoot);
double inOutBack(double t, double s = kBackOvershoot);
// amplitude a (below 1 counts as 1) and period p (0 or less: 0.3, in-out 0.45).
double inElastic(double t, double a = 1, double p = 0);
double outElastic(double t, double a = 1, double p = 0);
double inOutElastic(double t, double a = 1, double p = 0);
double inBounce(double t);
double outBounce(double t);
double inOutBounce(double t);
// The flash family; `base` is the curve of one step (linear, inQuad, outQuad, inOutQuad).
double flash(double t, double count, double power, double (*base)(double));
}  // namespace easing

}  // namespace engine::tween

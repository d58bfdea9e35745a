/*
 * Turns a time fraction t into an eased progress value, and turns curve names into enum values and
 * back. evaluate picks one curve function by enum and hands it t plus, for the back, elastic and
 * flash families, the two numbers in EaseParams, whose meaning depends on the family. Apart from
 * flash, the curves pin their ends to exactly 0 and 1 before any formula runs. Name lookup works
 * from one table, which easeName indexes by enum value and easeFromName scans with loosened
 * spelling. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine::tween {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = kPi * 2;

// Both ends exact for every Penner curve, whatever rounding the formula does there.
#define LEXI_EASE_ENDS(t)       \
    if (!((t) > 0)) return 0.0; \
    if ((t) >= 1) return 1.0;

// Zero, negative or NaN selects the curve's own standard period. defaultParams passes 0 for the
// elastic curves, so this is how they get 0.3 or 0.45.
double elasticPeriod(double p, double standard) {
    return p > 0 ? p : standard;
}

// Penner's phase shift: a quarter period for amplitude 1, otherwise asin(1 / a) of it.
double elasticShift(double a, double p) {
    // The first branch also keeps asin within its domain, since 1 / a exceeds 1 for a below 1.
    // With p = 0.3, a = 1 gives 0.075 and a = 2 gives 0.3 / 2pi * pi / 6 = 0.025.
    return a <= 1 ? p / 4 : p / kTwoPi * std::asin(1 / a);
}

}  // namespace

namespace easing {

double linear(double t) {
    // The test is written as "not greater than 0" so that NaN also returns 0 instead of spreading
    // into the animated value.
    LEXI_EASE_ENDS(t)
    return t;
}

double inSine(double t) {
    LEXI_EASE_ENDS(t)
    return 1 - std::cos(t * kHalfPi);
}
double outSine(double t) {
    LEXI_EASE_ENDS(t)
    return std::sin(t * kHalfPi);
}
double inOutSine(double t) {
    LEXI_EASE_ENDS(t)
    return -0.5 * (std::cos(kPi * t) - 1);
}

double inQuad(double t) {
    LEXI_EASE_ENDS(t)
    return t * t;
}
double outQuad(double t) {
    LEXI_EASE_ENDS(t)
    return t * (2 - t);
}
double inOutQuad(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return 2 * t * t;
    // The second half maps t onto u from -1 to 0 and mirrors the first half about the middle. For
    // t = 0.75, u = -0.5 and the result is 1 - 0.125 = 0.875.
    const double u = 2 * t - 2;
    return 1 - u * u / 2;
}

double inCubic(double t) {
    LEXI_EASE_ENDS(t)
    return t * t * t;
}
double outCubic(double t) {
    LEXI_EASE_ENDS(t)
    const double u = t - 1;
    // u is negative here and an odd power keeps its sign, hence the plus: t = 0.5 gives -0.125 + 1
    // = 0.875. The even-powered quart curve loses the sign and has to subtract from 1.
    return u * u * u + 1;
}
double inOutCubic(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return 4 * t * t * t;
    const double u = 2 * t - 2;
    return u * u * u / 2 + 1;
}

double inQuart(double t) {
    LEXI_EASE_ENDS(t)
    return t * t * t * t;
}
double outQuart(double t) {
    LEXI_EASE_ENDS(t)
    const double u = t - 1;
    return 1 - u * u * u * u;
}
double inOutQuart(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return 8 * t * t * t * t;
    const double u = 2 * t - 2;
    return 1 - u * u * u * u / 2;
}

double inQuint(double t) {
    LEXI_EASE_ENDS(t)
    return t * t * t * t * t;
}
double outQuint(double t) {
    LEXI_EASE_ENDS(t)
    const double u = t - 1;
    return u * u * u * u * u + 1;
}
double inOutQuint(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return 16 * t * t * t * t * t;
    const double u = 2 * t - 2;
    return u * u * u * u * u / 2 + 1;
}

double inExpo(double t) {
    // The formula alone would give 2^-10, about 0.001, at t = 0, so the exact start depends on
    // this check. outExpo likewise needs it to reach 1.
    LEXI_EASE_ENDS(t)
    return std::pow(2.0, 10 * (t - 1));
}
double outExpo(double t) {
    LEXI_EASE_ENDS(t)
    return 1 - std::pow(2.0, -10 * t);
}
double inOutExpo(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return std::pow(2.0, 20 * t - 10) / 2;
    return (2 - std::pow(2.0, -20 * t + 10)) / 2;
}

double inCirc(double t) {
    // Past 1 the square root below would get a negative argument and return NaN; the check stops
    // such t first.
    LEXI_EASE_ENDS(t)
    return 1 - std::sqrt(1 - t * t);
}
double outCirc(double t) {
    LEXI_EASE_ENDS(t)
    const double u = t - 1;
    return std::sqrt(1 - u * u);
}
double inOutCirc(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    const double u = 2 * t - 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

// The result goes below 0 while t < s / (s + 1), so callers must accept values outside 0 to 1.
// With s = 1, t = 0.25 gives 0.0625 * (0.5 - 1) = -0.03125.
double inBack(double t, double s) {
    LEXI_EASE_ENDS(t)
    return t * t * ((s + 1) * t - s);
}
double outBack(double t, double s) {
    LEXI_EASE_ENDS(t)
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double inOutBack(double t, double s) {
    LEXI_EASE_ENDS(t)
    const double s2 = s * 1.525;
    double u = 2 * t;
    if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
    // Moves u from 1..2 to -1..0 for the mirrored half. At the join u = -1 makes the cubic part
    // -1, so the result is (-1 + 2) / 2 = 0.5 whatever the overshoot.
    u -= 2;
    return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
}

double inElastic(double t, double a, double p) {
    LEXI_EASE_ENDS(t)
    p = elasticPeriod(p, 0.3);
    // An amplitude below 1 could not reach the end value, so it is raised to 1.
    const double amp = std::max(a, 1.0);
    const double s = elasticShift(amp, p);
    const double u = t - 1;
    // The shift s makes the sine equal -1 / amp at u = 0, so the wave arrives at 1 for each
    // amplitude: with amp = 2 it is -(2 * -0.5) = 1.
    return -(amp * std::pow(2.0, 10 * u) * std::sin((u - s) * kTwoPi / p));
}
double outElastic(double t, double a, double p) {
    LEXI_EASE_ENDS(t)
    p = elasticPeriod(p, 0.3);
    const double amp = std::max(a, 1.0);
    const double s = elasticShift(amp, p);
    return amp * std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
double inOutElastic(double t, double a, double p) {
    LEXI_EASE_ENDS(t)
    p = elasticPeriod(p, 0.45);
    const double amp = std::max(a, 1.0);
    const double s = elasticShift(amp, p);
    // u runs from -1 to 1. The swing grows up to u = 0 and fades after it, and both formulas give
    // 0.5 there, so the halves join without a jump.
    const double u = 2 * t - 1;
    if (u < 0) return -0.5 * (amp * std::pow(2.0, 10 * u) * std::sin((u - s) * kTwoPi / p));
    return amp * std::pow(2.0, -10 * u) * std::sin((u - s) * kTwoPi / p) * 0.5 + 1;
}

double outBounce(double t) {
    LEXI_EASE_ENDS(t)
    constexpr double k = 7.5625, d = 2.75;
    // Four parabolas of the same steepness, each shifted to its own low point. They meet at 1: at
    // t = 1 / d the first gives k / (d * d) = 1, and the second gives 0.25 + 0.75 = 1.
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double inBounce(double t) {
    LEXI_EASE_ENDS(t)
    return 1 - outBounce(1 - t);
}
double inOutBounce(double t) {
    LEXI_EASE_ENDS(t)
    if (t < 0.5) return inBounce(2 * t) / 2;
    return outBounce(2 * t - 1) / 2 + 0.5;
}

// Runs the base curve n times, alternately forward and backward, with power fading the swings. It
// skips the shared end check because an even n must finish at 0, not 1. With n = 3 and t = 0.5, k
// = 2 and x = 0.5, so the value is base(0.5) on the way back.
double flash(double t, double count, double power, double (*base)(double)) {
    if (!(t > 0)) return 0.0;
    t = std::min(t, 1.0);
    // The count is cut to a whole number of at least 1, so 3.7 acts as 3, and a non-finite count
    // acts as 1. This also keeps n from being 0 in the clamp of k below, whose lower bound is 1.
    const double n = std::max(1.0, std::isfinite(count) ? std::trunc(count) : 1.0);
    const double pw = std::isfinite(power) ? std::clamp(power, -1.0, 1.0) : 0.0;
    // Step k (1-based) covers ((k - 1) / n, k / n]; x runs through it from 0 to 1.
    const double k = std::clamp(std::ceil(t * n), 1.0, n);
    // The clamp absorbs rounding in t * n, so base gets no input outside 0 to 1.
    const double x = std::clamp(t * n - (k - 1), 0.0, 1.0);
    const bool forward = std::fmod(k, 2.0) == 1.0;
    double r = forward ? base(x) : base(1 - x);
    const double final = std::fmod(n, 2.0) == 1.0 ? 1.0 : 0.0;
    // Positive power pulls the value towards its final one as t grows; negative power starts the
    // swings small and lets them reach full size at t = 1. With n = 4, t = 0.25 and a linear base,
    // r is 1: power 1 gives 0.75 and power -1 gives 0.25.
    if (pw > 0)
        r = final + (r - final) * (1 - pw * t);
    else if (pw < 0)
        r = r * (1 + pw * (1 - t));
    return r;
}

}  // namespace easing

namespace {

struct Entry {
    Ease ease;
    std::string_view name;
};

// The order must match the enum's numeric values, because easeName uses the value as an index. A
// new curve needs its entry at the same position, and a case in evaluate.
constexpr std::array<Entry, kEaseCount> kNames = {{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"},
    {Ease::InFlash, "InFlash"},         {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
}};

// Reduces a name to bare lower-case letters, so "Ease.In-Out_Sine" becomes "inoutsine".
std::string normalise(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
        // The cast to unsigned char is required: tolower is undefined for negative char values
        // other than EOF.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // The prefix goes only when something follows it, so a bare "ease" stays as it is and matches
    // no curve.
    if (out.size() > 4 && out.compare(0, 4, "ease") == 0) out.erase(0, 4);
    return out;
}

// "inoutsine" -> "sineinout": the family-first spelling of the same curve.
std::string familyFirst(std::string_view canonical) {
    // "inout" has to be tried before "in"; otherwise "inoutsine" would become "outsinein". Names
    // without a direction, such as "linear", come back unchanged.
    for (std::string_view dir : {"inout", "in", "out"}) {
        if (canonical.size() > dir.size() && canonical.substr(0, dir.size()) == dir)
            return std::string(canonical.substr(dir.size())) + std::string(dir);
    }
    return std::string(canonical);
}

}  // namespace

EaseParams defaultParams(Ease e) {
    switch (e) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return {kBackOvershoot, 0};
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            // Amplitude 1, with 0 asking elasticPeriod for the standard period.
            return {1, 0};
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            // One step and no fading, which leaves just the base curve until a caller passes a
            // higher count.
            return {1, 0};
        default:
            return {0, 0};
    }
}

double evaluate(Ease e, double t) {
    return evaluate(e, t, defaultParams(e));
}

// The two fields of p are overshoot alone for back, amplitude and period for elastic, and step
// count and power for flash. The other curves ignore them.
double evaluate(Ease e, double t, EaseParams p) {
    using namespace easing;
    switch (e) {
        case Ease::Linear:
            return linear(t);
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            return outSine(t);
        case Ease::InOutSine:
            return inOutSine(t);
        case Ease::InQuad:
            return inQuad(t);
        case Ease::OutQuad:
            return outQuad(t);
        case Ease::InOutQuad:
            return inOutQuad(t);
        case Ease::InCubic:
            return inCubic(t);
        case Ease::OutCubic:
            return outCubic(t);
        case Ease::InOutCubic:
            return inOutCubic(t);
        case Ease::InQuart:
            return inQuart(t);
        case Ease::OutQuart:
            return outQuart(t);
        case Ease::InOutQuart:
            return inOutQuart(t);
        case Ease::InQuint:
            return inQuint(t);
        case Ease::OutQuint:
            return outQuint(t);
        case Ease::InOutQuint:
            return inOutQuint(t);
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return outExpo(t);
        case Ease::InOutExpo:
            return inOutExpo(t);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return outCirc(t);
        case Ease::InOutCirc:
            return inOutCirc(t);
        case Ease::InBack:
            return inBack(t, p.overshoot);
        case Ease::OutBack:
            return outBack(t, p.overshoot);
        case Ease::InOutBack:
            return inOutBack(t, p.overshoot);
        case Ease::InElastic:
            return inElastic(t, p.overshoot, p.period);
        case Ease::OutElastic:
            return outElastic(t, p.overshoot, p.period);
        case Ease::InOutElastic:
            return inOutElastic(t, p.overshoot, p.period);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOutBounce(t);
        case Ease::Flash:
            return flash(t, p.overshoot, p.period, linear);
        case Ease::InFlash:
            return flash(t, p.overshoot, p.period, inQuad);
        case Ease::OutFlash:
            return flash(t, p.overshoot, p.period, outQuad);
        case Ease::InOutFlash:
            return flash(t, p.overshoot, p.period, inOutQuad);
    }
    // Reached only by an enum value outside the listed ones, such as one cast from a bad number;
    // it moves linearly instead of failing.
    return linear(t);
}

std::string_view easeName(Ease e) {
    const int i = static_cast<int>(e);
    // An out-of-range value gives an empty view, so the table is not read outside its bounds.
    if (i < 0 || i >= kEaseCount) return {};
    return kNames[static_cast<std::size_t>(i)].name;
}

// Accepts a name in either order, whatever its case or separators: "InOutSine", "ease_in_out_sine"
// and "sine-in-out" find the same curve. Empty or unknown names give nullopt, leaving the fallback
// to the caller. Table names are normalised again on each call, so a caller that needs a curve
// every frame should keep the enum.
std::optional<Ease> easeFromName(std::string_view name) {
    const std::string key = normalise(name);
    if (key.empty()) return std::nullopt;
    for (const Entry& entry : kNames) {
        const std::string canonical = normalise(entry.name);
        if (key == canonical || key == familyFirst(canonical)) return entry.ease;
    }
    return std::nullopt;
}

}  // namespace engine::tween

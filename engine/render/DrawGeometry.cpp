#include "engine/render/DrawGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The point where a ray from the centre of `r` at `angle` (radians, y up) leaves it.
Vec2 rayToEdge(const ui::Rect& r, double angle) {
    const Vec2 c = r.center();
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double hw = r.width * 0.5, hh = r.height * 0.5;
    double t = 1e30;
    if (std::fabs(cs) > 1e-9) t = std::min(t, hw / std::fabs(cs));
    if (std::fabs(sn) > 1e-9) t = std::min(t, hh / std::fabs(sn));
    return {static_cast<float>(c.x + cs * t), static_cast<float>(c.y + sn * t)};
}

}  // namespace

float quantisedScale(const Affine2& m) {
    const float s = std::sqrt(std::fabs(m.determinant()));
    if (!(s > 1e-6f)) return 1;
    const float q = std::exp2(std::round(std::log2(s) * 4.0f) / 4.0f);
    return std::clamp(q, 1.0f / 16, 16.0f);
}

int rasterPixels(float units, float scale) {
    return std::clamp(static_cast<int>(std::lround(std::fabs(units) * scale)), 1, kMaxTexture);
}

std::vector<Vec2> radialFillOutline(const ui::Rect& r, float amount, int origin, bool clockwise) {
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return {};
    // Start angle by origin (y up): left 180, right 0, bottom 270, top 90 degrees.
    static constexpr double kStart[4] = {kPi, 0, 1.5 * kPi, 0.5 * kPi};
    const double start = kStart[std::clamp(origin, 0, 3)];
    const double sweep = std::min(1.0, static_cast<double>(amount)) * 2 * kPi;
    const double dir = clockwise ? -1 : 1;
    // Angles along the sweep: its ends and every rectangle corner in between.
    std::vector<double> steps{0, sweep};
    const Vec2 c = r.center();
    for (const Vec2 corner :
         {r.min(), r.max(), Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMin()}}) {
        const double a = std::atan2(corner.y - c.y, corner.x - c.x);
        double rel = std::fmod((a - start) * dir, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        if (rel > 0 && rel < sweep) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    std::vector<Vec2> out{c};
    for (double s : steps) out.push_back(rayToEdge(r, start + dir * s));
    return out;
}

}  // namespace engine::render

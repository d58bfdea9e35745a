/*
 * Gives scene code its arithmetic: 2D and 3D vectors, interpolation, degree handling and a 2D
 * affine matrix. All of these are plain values with no shared state. An Affine2 is built by trs,
 * chained with operator* and undone by inverse; apply maps points, while applyVector leaves out
 * the translation and so maps directions.
 */
#pragma once
// Small vector and 2D affine types for scene transforms.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be given where a Vec3 is expected; z becomes 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Wraps an angle in degrees into [0, 360).
inline float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input: -90 is still -90 here and needs a full turn to become 270.
    if (r < 0) r += 360.0f;
    return r;
}

// Column-major 2D affine transform: [a c tx; b d ty].
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales, then rotates, then translates. With t (5, 0), 90 degrees and s (2, 1), the point (1,
    // 0) goes to (2, 0), (0, 2) and finally (5, 2).
    static Affine2 trs(Vec2 t, float rotDeg, Vec2 s) {
        const float r = rotDeg * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // The right-hand transform acts first, so a chain reads parent * child.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    // Inverse; a degenerate (zero-scale) transform inverts to identity translation only.
    Affine2 inverse() const {
        const float det = determinant();
        // Dividing by a determinant this close to zero would give huge or infinite entries.
        if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};
        const float id = 1.0f / det;
        const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
        return {ia, ib, ic, idd, -(ia * tx + ic * ty), -(ib * tx + idd * ty)};
    }
};

}  // namespace engine

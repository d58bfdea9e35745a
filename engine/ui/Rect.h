#pragma once
// An axis-aligned rectangle: lower-left corner and size (y up in canvas and local space,
// y down in screen space; the type itself does not care).
#include <algorithm>

#include "engine/core/Math.h"

namespace engine::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr Rect fromMinMax(Vec2 mn, Vec2 mx) {
        return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    constexpr bool contains(Vec2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    // The overlap of two rectangles (empty, with zero size, when they do not meet).
    constexpr Rect intersect(const Rect& o) const {
        const float x0 = std::max(xMin(), o.xMin()), y0 = std::max(yMin(), o.yMin());
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui

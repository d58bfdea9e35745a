#pragma once
// Geometry every renderer shares: the scale a graphic is rasterised at, and the outline of a
// radially filled image.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::render {

inline constexpr int kMaxTexture = 4096;

// The object's own scale against the canvas, in quarter-octave steps (a scale tween
// re-rasterises a few times, not every frame).
float quantisedScale(const Affine2& toCanvas);
// `units` at `scale` pixels each, as a texture side: at least 1, at most kMaxTexture.
int rasterPixels(float units, float scale);

// The part of `r` (local units, y up) that a radial fill of `amount` (0..1) from `origin`
// (0 left, 1 right, 2 bottom, 3 top) shows: a fan around the centre, the centre first, then
// the points where the sweep starts, turns at a corner, and ends. Empty for nothing shown.
std::vector<Vec2> radialFillOutline(const ui::Rect& r, float amount, int origin, bool clockwise);

}  // namespace engine::render

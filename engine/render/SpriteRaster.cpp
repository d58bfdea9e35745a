/*
 * Paints sprite shapes by distance: at a pixel's centre the signed distance to the shape becomes a
 * coverage from 0 to 1, which scales the alpha of a flat colour. rasterizeSprite makes a
 * transparent buffer and hands it to rasterizeSpriteInto, which picks the shape by the sprite's
 * kind and gives paint a function from point to pixel word. Shapes of several layers stack them
 * with blendOver, lowest first. Nothing is kept between calls.
 */
#include "engine/render/SpriteRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

using ui::Color;
using ui::SpriteKind;

struct P {
    float x, y;
};

float clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

std::uint32_t pack(const Color& c, float coverage) {
    const auto ch = [](float v) { return static_cast<std::uint32_t>(clamp01(v) * 255.0f + 0.5f); };
    return (ch(c.a * coverage) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Signed distance to a rounded box (negative inside).
float sdRoundedBox(P p, P centre, P half, float r) {
    // A radius beyond half the shorter side is cut to it: half sizes 50 x 20 with r 30 use 20,
    // which gives round ends.
    r = std::min({r, half.x, half.y});
    // Distances are taken to the box shrunk by r; subtracting r at the end grows it back with
    // rounded corners.
    const float qx = std::fabs(p.x - centre.x) - (half.x - r);
    const float qy = std::fabs(p.y - centre.y) - (half.y - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdCircle(P p, P centre, float radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

// Signed distance to a simple polygon (negative inside, even-odd rule).
float sdPolygon(const std::vector<P>& v, P p) {
    float best = 1e30f;
    bool inside = false;
    // j starts at the last vertex, so the first edge closes the polygon.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const P a = v[j], b = v[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float wx = p.x - a.x, wy = p.y - a.y;
        const float len2 = ex * ex + ey * ey;
        // Clamping t keeps the nearest point on the edge itself; an edge of no length uses its
        // start instead of dividing by zero.
        const float t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0;
        const float dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        // Using the same > for both ends counts a vertex shared by two edges once, and it rules
        // out level edges before the division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

// Coverage of a pixel by a shape at signed distance d (pixels), over `soft` pixels.
float coverage(float d, float soft = 1.0f) {
    // The edge itself (d = 0) gets 0.5; with soft 1 the ramp runs from full at -0.5 to nothing at
    // 0.5, with soft 4 from -2 to 2.
    return clamp01(0.5f - d / soft);
}

// Where a sprite is painted: w x h pixels, rows `pitch` pixels apart.
struct Target {
    std::uint32_t* pixels;
    std::size_t pitch;
    int w, h;
};

// Samples at pixel centres and leaves the words between w and pitch untouched. It returns true so
// that a case can paint and report success in one statement.
template <class Shade>
bool paint(const Target& t, Shade shade) {
    for (int y = 0; y < t.h; ++y) {
        std::uint32_t* row = t.pixels + static_cast<std::size_t>(y) * t.pitch;
        for (int x = 0; x < t.w; ++x) row[x] = shade(P{x + 0.5f, y + 0.5f});
    }
    return true;
}

std::vector<P> starPolygon(float w, float h, int points, float inner) {
    points = std::clamp(points, 3, 32);
    inner = std::clamp(inner, 0.05f, 1.0f);
    // The tips stay half a pixel inside the shorter side, leaving room for the soft edge.
    const float cx = w * 0.5f, cy = h * 0.5f, outer = std::min(w, h) * 0.5f - 0.5f;
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is up as y grows downwards. Five points give ten vertices
        // 36 degrees apart, alternating between the outer and inner radius.
        const float a = (-90.0f + i * 180.0f / points) * 3.14159265f / 180.0f;
        const float r = (i % 2 == 0) ? outer : outer * inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

std::vector<P> arrowPolygon(float w, float h) {
    return {{0, 0.3f * h},  {0.45f * w, 0.3f * h}, {0.45f * w, 0}, {w, 0.5f * h},
            {0.45f * w, h}, {0.45f * w, 0.7f * h}, {0, 0.7f * h}};
}

}  // namespace

// Weights each colour by its alpha and divides by the resulting alpha, to stay straight. For
// example 0x80FFFFFF over 0xFF000000 gives 0xFF808080. A fully transparent src returns dst
// unchanged, without a rounding trip.
std::uint32_t blendOver(std::uint32_t dst, std::uint32_t src) {
    const float sa = (src >> 24) / 255.0f;
    if (sa <= 0) return dst;
    const float da = (dst >> 24) / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return 0;
    auto channel = [&](int shift) {
        const float s = ((src >> shift) & 0xFF) / 255.0f, d = ((dst >> shift) & 0xFF) / 255.0f;
        return static_cast<std::uint32_t>(clamp01((s * sa + d * da * (1 - sa)) / oa) * 255.0f +
                                          0.5f)
               << shift;
    };
    return (static_cast<std::uint32_t>(oa * 255.0f + 0.5f) << 24) | channel(16) | channel(8) |
           channel(0);
}

// Takes the colour at the row's centre: of 100 rows the first has t = 0.005 and the last 0.995, so
// neither is quite the pure end colour.
std::uint32_t gradientPixel(const ui::Sprite& s, int y, int height) {
    const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(std::max(1, height));
    return pack(ui::lerp(s.fill, s.accent, t), 1);
}

bool rasterizeSpriteInto(const ui::Sprite& s, int w, int h, std::uint32_t* pixels,
                         std::size_t pitch) {
    // All checks come before the first write, so a refusal leaves the buffer as it was. A pitch
    // below w would make rows overlap.
    if (!pixels || w < 1 || h < 1 || w > kMaxRaster || h > kMaxRaster ||
        pitch < static_cast<std::size_t>(w))
        return false;
    const Target target{pixels, pitch, w, h};
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    switch (s.kind) {
        case SpriteKind::None:
        case SpriteKind::Glyph:
            return false;
        case SpriteKind::Plain:
            return paint(target, [&](P) { return pack(s.fill, 1); });
        case SpriteKind::Gradient:
            // p.y is the row plus 0.5, so the cast gives the row back.
            return paint(target, [&](P p) { return gradientPixel(s, static_cast<int>(p.y), h); });
        case SpriteKind::RoundedRect:
        case SpriteKind::Circle: {
            // With a shadow the shape takes the top 95 % and a darker copy shows below it.
            const float drop = s.shadow > 0 ? 0.05f * fh : 0;
            // At height 200 with a shadow, drop is 10 and the shape 190 high; the copy, moved down
            // by 10, ends exactly at the bottom edge.
            const float shapeH = fh - drop;
            const float soft = std::max(1.0f, 0.015f * std::min(fw, fh));
            const Color shadow(0, 0, 0, clamp01(s.shadow));
            if (s.kind == SpriteKind::RoundedRect) {
                const P half{fw * 0.5f, shapeH * 0.5f};
                // The radius is a fraction of the shorter side: 0.5 already gives fully round
                // ends, and sdRoundedBox cuts anything above.
                const float r = clamp01(s.radius) * std::min(fw, shapeH);
                const P c{fw * 0.5f, shapeH * 0.5f}, cs{fw * 0.5f, shapeH * 0.5f + drop};
                return paint(target, [&](P p) {
                    std::uint32_t out = 0;
                    if (drop > 0) out = pack(shadow, coverage(sdRoundedBox(p, cs, half, r), soft));
                    return blendOver(out, pack(s.fill, coverage(sdRoundedBox(p, c, half, r))));
                });
            }
            const float radius = std::min(fw, shapeH) * 0.5f;
            const P c{fw * 0.5f, shapeH * 0.5f}, cs{fw * 0.5f, shapeH * 0.5f + drop};
            return paint(target, [&](P p) {
                std::uint32_t out = 0;
                if (drop > 0) out = pack(shadow, coverage(sdCircle(p, cs, radius), soft));
                return blendOver(out, pack(s.fill, coverage(sdCircle(p, c, radius))));
            });
        }
        case SpriteKind::Star: {
            // Built once, outside the per-pixel function, which refers to it while paint runs.
            const auto poly = starPolygon(fw, fh, s.points, s.inner);
            return paint(target, [&](P p) { return pack(s.fill, coverage(sdPolygon(poly, p))); });
        }
        case SpriteKind::Arrow: {
            const auto poly = arrowPolygon(fw, fh);
            return paint(target, [&](P p) { return pack(s.fill, coverage(sdPolygon(poly, p))); });
        }
        case SpriteKind::Medal: {
            // Two ribbon tails under a disc with a lighter inner face.
            const float m = std::min(fw, fh);
            // In a 100 x 100 image the disc spans rows 2 to 78 and the tails start at row 50, so
            // the disc must be blended after them to hide their tops.
            const P c{fw * 0.5f, fh * 0.4f};
            const float r = m * 0.38f;
            const std::vector<P> left{{0.32f * fw, 0.50f * fh},
                                      {0.50f * fw, 0.55f * fh},
                                      {0.40f * fw, fh},
                                      {0.22f * fw, 0.92f * fh}};
            std::vector<P> right;
            // Mirroring reverses the vertex order, which the even-odd test does not mind.
            for (const P& q : left) right.push_back({fw - q.x, q.y});
            const Color face = ui::lerp(s.fill, Color(1, 1, 1, s.fill.a), 0.3f);
            return paint(target, [&](P p) {
                std::uint32_t out = pack(s.accent, coverage(sdPolygon(left, p)));
                out = blendOver(out, pack(s.accent, coverage(sdPolygon(right, p))));
                out = blendOver(out, pack(s.fill, coverage(sdCircle(p, c, r))));
                return blendOver(out, pack(face, coverage(sdCircle(p, c, r * 0.72f))));
            });
        }
    }
    return false;
}

PixelImage rasterizeSprite(const ui::Sprite& s, int width, int height) {
    PixelImage img;
    // Sizes out of range are clamped here, not refused: 0 x 5000 becomes 1 x 4096.
    img.width = std::clamp(width, 1, kMaxRaster);
    img.height = std::clamp(height, 1, kMaxRaster);
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
    // A sprite that is not painted gives an image whose empty() is true, not a transparent block.
    if (!rasterizeSpriteInto(s, img.width, img.height, img.pixels.data(),
                             static_cast<std::size_t>(img.width)))
        return {};
    return img;
}

}  // namespace engine::render

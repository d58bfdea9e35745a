/*
 * Builds, compares and hashes sprite descriptions. Each factory starts from a default Sprite and
 * sets the fields its shape needs, so the rest keep the same defaults and don't tell two sprites
 * of one shape apart. The comparison and the hash go over the same fields, with the name left out
 * of both. A new field that changes the drawing must go into both, or a cache keyed on the look
 * would mix up different pictures.
 */
#include "engine/ui/Sprite.h"

#include <functional>

namespace engine::ui {

namespace {

// Folds v into h. The shifted copies of h make the result depend on the order of the calls, and
// the added constant makes a zero v change a zero h too.
void mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// std::hash gives 0.0f and -0.0f, which compare equal, the same value; hashing their raw bytes
// would not.
void mixFloat(std::size_t& h, float f) {
    mix(h, std::hash<float>{}(f));
}

void mixColor(std::size_t& h, const Color& c) {
    mixFloat(h, c.r);
    mixFloat(h, c.g);
    mixFloat(h, c.b);
    mixFloat(h, c.a);
}

}  // namespace

bool Sprite::sameLook(const Sprite& o) const {
    return kind == o.kind && nativeSize == o.nativeSize && fill == o.fill && accent == o.accent &&
           radius == o.radius && points == o.points && inner == o.inner && shadow == o.shadow &&
           text == o.text && bold == o.bold && textSize == o.textSize;
}

// Equal hashes don't prove equal looks, so a lookup still has to confirm a match with sameLook.
std::size_t Sprite::lookHash() const {
    std::size_t h = static_cast<std::size_t>(kind);
    mixFloat(h, nativeSize.x);
    mixFloat(h, nativeSize.y);
    mixColor(h, fill);
    mixColor(h, accent);
    mixFloat(h, radius);
    mix(h, static_cast<std::size_t>(points));
    mixFloat(h, inner);
    mixFloat(h, shadow);
    mix(h, std::hash<std::string>{}(text));
    mix(h, bold ? 1 : 0);
    mixFloat(h, textSize);
    return h;
}

Sprite Sprite::plain(Vec2 size, Color fill) {
    Sprite s;
    s.kind = SpriteKind::Plain;
    s.nativeSize = size;
    s.fill = fill;
    return s;
}

Sprite Sprite::roundedRect(Vec2 size, float radius, Color fill, float shadow) {
    Sprite s;
    s.kind = SpriteKind::RoundedRect;
    s.nativeSize = size;
    s.radius = radius;
    s.fill = fill;
    s.shadow = shadow;
    return s;
}

Sprite Sprite::circle(float diameter, Color fill, float shadow) {
    Sprite s;
    s.kind = SpriteKind::Circle;
    s.nativeSize = {diameter, diameter};
    s.fill = fill;
    s.shadow = shadow;
    return s;
}

Sprite Sprite::star(float size, Color fill, int points, float inner) {
    Sprite s;
    s.kind = SpriteKind::Star;
    s.nativeSize = {size, size};
    s.fill = fill;
    s.points = points;
    s.inner = inner;
    return s;
}

Sprite Sprite::arrow(Vec2 size, Color fill) {
    Sprite s;
    s.kind = SpriteKind::Arrow;
    s.nativeSize = size;
    s.fill = fill;
    return s;
}

Sprite Sprite::medal(float size, Color disc, Color ribbon) {
    Sprite s;
    s.kind = SpriteKind::Medal;
    s.nativeSize = {size, size};
    s.fill = disc;
    s.accent = ribbon;
    return s;
}

// The two ends share the fields of the other shapes: the top goes to fill, the bottom to accent.
Sprite Sprite::gradient(Vec2 size, Color top, Color bottom) {
    Sprite s;
    s.kind = SpriteKind::Gradient;
    s.nativeSize = size;
    s.fill = top;
    s.accent = bottom;
    return s;
}

Sprite Sprite::glyph(std::string text, Vec2 size, Color fill, bool bold) {
    Sprite s;
    s.kind = SpriteKind::Glyph;
    s.nativeSize = size;
    s.fill = fill;
    // A glyph is drawn in fill alone, but accent still counts in sameLook and lookHash, so it gets
    // one fixed value here.
    s.accent = Color(0, 0, 0, 0);
    s.text = std::move(text);
    s.bold = bold;
    return s;
}

}  // namespace engine::ui

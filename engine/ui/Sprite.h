#pragma once
// A sprite: an image source with a native size. We ship no art, so every sprite is a
// description that the renderer rasterises (and caches) at the size it is drawn: a plain
// block, a rounded rectangle, a circle, a star, an arrow, a medal, a vertical gradient, or a
// glyph (a short text in a colour, for letter tiles).
//
// Sprites are small values; two sprites with the same fields draw the same. The sprite's
// colours are multiplied by the drawing Image's colour, so a white sprite takes the image's
// colour and a coloured one keeps its own under a white image.
#include <cstddef>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Color.h"

namespace engine::ui {

enum class SpriteKind { None, Plain, RoundedRect, Circle, Star, Arrow, Medal, Gradient, Glyph };

struct Sprite {
    SpriteKind kind = SpriteKind::None;
    Vec2 nativeSize;         // canvas units
    Color fill;              // main colour
    Color accent;            // gradient bottom, medal ribbon
    float radius = 0;        // rounded rectangle: corner radius as a fraction of the shorter side
    int points = 5;          // star: number of points
    float inner = 0.45f;     // star: inner radius / outer radius
    float shadow = 0;        // rounded rectangle and circle: a soft shadow below, its opacity
    std::string text;        // glyph: UTF-8 text drawn in `fill`
    bool bold = true;        // glyph: bold face
    float textSize = 0.75f;  // glyph: font size as a fraction of the box's height
    std::string name;        // for logs and tests only; not part of what is drawn

    bool valid() const { return kind != SpriteKind::None; }
    // Equal when they draw the same (the name is not compared).
    bool sameLook(const Sprite& o) const;
    bool operator==(const Sprite& o) const { return sameLook(o) && name == o.name; }
    // A hash of what is drawn (the name left out), for texture caches.
    std::size_t lookHash() const;

    // Factories. Sizes are the native size in canvas units.
    static Sprite plain(Vec2 size, Color fill = {});
    // A rounded rectangle; `radius` is a fraction of the shorter side (the look uses 0.18).
    static Sprite roundedRect(Vec2 size, float radius = 0.18f, Color fill = {}, float shadow = 0);
    static Sprite circle(float diameter, Color fill = {}, float shadow = 0);
    static Sprite star(float size, Color fill = {}, int points = 5, float inner = 0.45f);
    // An arrow pointing right (+x); turn the object to point it elsewhere.
    static Sprite arrow(Vec2 size, Color fill = {});
    // A disc with two ribbon tails below it.
    static Sprite medal(float size, Color disc, Color ribbon);
    // A vertical gradient from `top` to `bottom`.
    static Sprite gradient(Vec2 size, Color top, Color bottom);
    // A glyph: `text` centred in a box of `size`, its font size 3/4 of the box's height,
    // in `fill`.
    static Sprite glyph(std::string text, Vec2 size, Color fill, bool bold = true);

    Sprite& named(std::string n) {
        name = std::move(n);
        return *this;
    }
};

}  // namespace engine::ui

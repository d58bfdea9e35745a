/*
 * Builds small UI scenes and finds their points in the rendered picture. The builders create a
 * named object under a parent, give it an image or a text, then set its size and anchored
 * position. A test places things in canvas units with them and passes the same position to pixelOf
 * to learn which pixel to check.
 */
#pragma once
// Scene-building helpers for the render tests.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rendertest {

using namespace engine;
using namespace engine::ui;

// The offscreen size of most tests: the reference frame at 0.4.
inline constexpr int kW = 506, kH = 1093;

// The result is in floats and may fall between pixels, so callers cast it to int before they read
// one.
inline Vec2 pixelOf(Vec2 canvas, int w = kW, int h = kH) {
    return CanvasMapping::compute({static_cast<float>(w), static_cast<float>(h)})
        .canvasToScreen(canvas);
}

inline Object* image(Object* parent, std::string name, Vec2 pos, Vec2 size, Color color,
                     Sprite sprite = {}) {
    Object* o = createObject(std::move(name), parent);
    auto* img = o->addComponent<Image>();
    img->setColor(color);
    img->setSprite(std::move(sprite));
    RectTransform& rt = rectTransformOf(*o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return o;
}

inline Text* label(Object* parent, std::string name, Vec2 pos, Vec2 size, std::string text,
                   int fontSize, Color color) {
    Object* o = createObject(std::move(name), parent);
    auto* t = o->addComponent<Text>();
    t->setText(std::move(text));
    t->setFontSize(fontSize);
    t->setColor(color);
    RectTransform& rt = rectTransformOf(*o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return t;
}

}  // namespace rendertest

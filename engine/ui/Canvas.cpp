/*
 * Computes how canvas units map to screen pixels, and holds the small rules of the canvas
 * components. A Canvas takes its mapping from the CanvasScaler on its object or falls back to the
 * default one. Layout, drawing and hit testing all depend on the same mapping, so its conversions
 * must stay inverses of each other.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

CanvasMapping CanvasMapping::compute(Vec2 screenSize, Vec2 reference, ScaleMode mode) {
    CanvasMapping m;
    m.screenSize = screenSize;
    const float rw = reference.x > 0 ? reference.x : kReferenceResolution.x;
    const float rh = reference.y > 0 ? reference.y : kReferenceResolution.y;
    const float sw = std::max(screenSize.x, 0.0f), sh = std::max(screenSize.y, 0.0f);
    // The tighter axis decides. A 1000 x 1000 screen with the 1265 x 2732 reference gives
    // min(0.79, 0.366) = 0.366: Letterbox centres a viewport about 463 pixels wide at x = 268.5,
    // while Expand widens the canvas to 2732 x 2732 units.
    float scale = std::min(sw / rw, sh / rh);
    // A zero-sized screen still maps: the scale must never be zero (it is divided by).
    if (!(scale > 1e-6f)) scale = 1e-6f;
    m.scale = scale;
    if (mode == ScaleMode::Expand) {
        m.canvasSize = {sw / scale, sh / scale};
        m.viewport = {0, 0, sw, sh};
    } else {
        m.canvasSize = {rw, rh};
        const float vw = rw * scale, vh = rh * scale;
        m.viewport = {(sw - vw) * 0.5f, (sh - vh) * 0.5f, vw, vh};
    }
    return m;
}

Vec2 CanvasMapping::screenToCanvas(Vec2 s) const {
    return {(s.x - screenSize.x * 0.5f) / scale, (screenSize.y * 0.5f - s.y) / scale};
}

Vec2 CanvasMapping::canvasToScreen(Vec2 c) const {
    return {screenSize.x * 0.5f + c.x * scale, screenSize.y * 0.5f - c.y * scale};
}

Affine2 CanvasMapping::canvasToScreenMatrix() const {
    return {scale, 0, 0, -scale, screenSize.x * 0.5f, screenSize.y * 0.5f};
}

void CanvasScaler::setReferenceResolution(Vec2 r) {
    // A size that is not positive on both axes is ignored and the earlier one stays.
    if (r.x > 0 && r.y > 0) reference_ = r;
}

CanvasMapping Canvas::mappingFor(Vec2 screenSize) const {
    if (auto* s = getComponent<CanvasScaler>()) return s->mappingFor(screenSize);
    return CanvasMapping::compute(screenSize);
}

void Canvas::awake() {
    // A scene with a canvas takes pointer input.
    engine().service<EventSystem>();
}

void CanvasGroup::setAlpha(float a) {
    // NaN is caught first because clamp would let it through.
    alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
}

bool groupsAllowInteraction(const Object& o) {
    // The walk starts at `o` itself. One enabled, non-interactable group is enough to forbid, and
    // an interactable group nearer to `o` cannot lift that.
    for (const Object* p = &o; p; p = p->parent())
        for (auto* g : p->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable()) return false;
    return true;
}

Object* createCanvas(std::string name, ScaleMode mode) {
    Object* o = Engine::current().createObject(std::move(name));
    rectTransformOf(*o);
    o->addComponent<Canvas>();
    o->addComponent<CanvasScaler>()->setScaleMode(mode);
    return o;
}

}  // namespace engine::ui

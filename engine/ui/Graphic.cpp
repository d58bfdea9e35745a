/*
 * Reaches a graphic's layout rectangle through its object, adding one if needed, and tests hits
 * against it in local space.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const {
    return rectTransformOf(object());
}

bool Graphic::hitLocal(Vec2 p) const {
    return rectTransform().rect().contains(p);
}

void Graphic::awake() {
    rectTransform();
    engine().service<EventSystem>();
}

}  // namespace engine::ui

#pragma once
// Base of the drawn widgets (Image, Text): a colour and whether pointers hit it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Color.h"
#include "engine/ui/PassiveComponent.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component, public PassiveComponent {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Whether pointer events may hit this graphic (a hit goes to its object, or bubbles up).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // The object's layout rectangle (added when the object has none).
    RectTransform& rectTransform() const;
    // Whether a point in the object's local space hits the graphic; the whole rectangle by
    // default.
    virtual bool hitLocal(Vec2 localPoint) const;

    void awake() override;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

  private:
    Color color_;
    bool raycastTarget_;
};

}  // namespace engine::ui

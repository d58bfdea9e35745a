#pragma once
// An image widget: draws a sprite (or a plain block of its colour) in its rectangle,
// optionally only partly (fill amount 0..1, horizontal, vertical or radial).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Where the fill starts: Left / Right for horizontal fills, Bottom / Top for vertical ones;
// for radial fills the side whose middle the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Graphic {
  public:
    Image() : Graphic(true) {}

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite s) { sprite_ = std::move(s); }
    // Sizes the rectangle to the sprite's native size (the upper anchor is moved onto the
    // lower one, as a fixed-size widget has). Nothing without a sprite.
    void setNativeSize();

    // Only drawn in part when the fill method is not None.
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN counts as 0).
    void setFillAmount(float f);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    // Radial fills: the sweep direction.
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }

    // Draws the sprite at its own aspect ratio, centred in the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

  private:
    Sprite sprite_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine::ui

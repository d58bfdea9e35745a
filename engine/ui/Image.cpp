/*
 * Sizes an image to its sprite and bounds its fill amount.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::setNativeSize() {
    if (!sprite_.valid()) return;
    RectTransform& rt = rectTransform();
    rt.setAnchorMax(rt.anchorMin());
    rt.setSizeDelta(sprite_.nativeSize);
}

void Image::setFillAmount(float f) {
    // NaN needs its own test, since std::clamp passes it through: both of its comparisons are
    // false.
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine::ui

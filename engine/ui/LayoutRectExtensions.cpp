/*
 * Offers layout helpers as static calls on a RectTransform. Most pass straight on, so the rules
 * for anchors, pivot and offsets live in RectTransform. The centre and the relative placement are
 * worked out here from world position, size and rectangle, and the helpers that need something to
 * place against log an error when there is neither a reference nor a parent rectangle.
 */
#include "engine/ui/LayoutRectExtensions.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::Extensions1 {
namespace {

// The longest finite float takes 43 characters in this format, so two of them with brackets and
// comma make 90 and fit the buffer.
std::string vec(float x, float y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

std::string vec(float x, float y, float z) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(z));
    return buf;
}

}  // namespace

const std::string LayoutRectExtensions::kNoReferenceError =
    "You must either specify an explicit reference Transform, or the LayoutRect must have a "
    "parent LayoutRect!";

void LayoutRectExtensions::AnchorToCorners(RectTransform* transform) {
    if (!transform) throw std::invalid_argument("transform");
    transform->anchorToCorners();
}

void LayoutRectExtensions::SetPivotAndAnchors(RectTransform& trans, Vec2 aVec) {
    trans.setPivotAndAnchors(aVec);
}

Vec2 LayoutRectExtensions::GetSize(const RectTransform& trans) {
    return trans.size();
}

float LayoutRectExtensions::GetWidth(const RectTransform& trans) {
    return trans.width();
}

float LayoutRectExtensions::GetHeight(const RectTransform& trans) {
    return trans.height();
}

void LayoutRectExtensions::SetSize(RectTransform& trans, Vec2 newSize) {
    trans.setSize(newSize);
}

void LayoutRectExtensions::SetWidth(RectTransform& trans, float newSize) {
    trans.setWidth(newSize);
}

void LayoutRectExtensions::SetHeight(RectTransform& trans, float newSize) {
    trans.setHeight(newSize);
}

void LayoutRectExtensions::SetBottomLeftPosition(RectTransform& trans, Vec2 newPos) {
    trans.setBottomLeftPosition(newPos);
}

void LayoutRectExtensions::SetTopLeftPosition(RectTransform& trans, Vec2 newPos) {
    trans.setTopLeftPosition(newPos);
}

void LayoutRectExtensions::SetBottomRightPosition(RectTransform& trans, Vec2 newPos) {
    trans.setBottomRightPosition(newPos);
}

void LayoutRectExtensions::SetRightTopPosition(RectTransform& trans, Vec2 newPos) {
    trans.setTopRightPosition(newPos);
}

// A position of (10, 20, 5) and a size of 100 by 40 give (60, 40, 5).
Vec3 LayoutRectExtensions::GetCenter(const RectTransform& trans) {
    const Vec3 p = trans.object().position();
    const Vec2 s = trans.size();
    return {p.x + s.x / 2, p.y + s.y / 2, p.z};
}

void LayoutRectExtensions::SetPositionRelative(RectTransform& trans, Vec2 positionPercentage,
                                               const RectTransform* referenceTransform) {
    // An explicit reference wins over the parent, which is the nearest ancestor holding a
    // RectTransform and not necessarily the direct parent.
    const RectTransform* reference =
        referenceTransform ? referenceTransform : trans.parentRectTransform();
    if (!reference) {
        log::error(kNoReferenceError);
        return;
    }
    // The rectangle is relative to the reference's pivot. A 200 by 100 reference with pivot (0, 0)
    // has its centre at (100, 50), so a percentage of (0.5, 0) gives the target (200, 50). With
    // pivot (0.5, 0.5) the centre is (0, 0) and the target (100, 0).
    const Rect r = reference->rect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const Vec2 offset{positionPercentage.x * r.width, positionPercentage.y * r.height};
    const Vec3 target{centre.x + offset.x, centre.y + offset.y, 0};
    // The reference's local rectangle is taken as world values, as callers of this helper
    // place widgets on an unscaled canvas.
    trans.object().setPosition(target);
    log::info("Object:" + trans.object().name() +
              ", PosPercentage:" + vec(positionPercentage.x, positionPercentage.y) +
              ", ParentMin: " + vec(centre.x, centre.y) + ", Offset: " + vec(offset.x, offset.y) +
              ", TargetPosition: " + vec(target.x, target.y, target.z));
}

Vec2 LayoutRectExtensions::GetAnchorPositionAtPivot(const RectTransform& trans,
                                                    const RectTransform* referenceTransform) {
    // The reference only decides whether there is an answer; the value comes from the widget's own
    // anchors and pivot. Anchors at 0.2 and 0.6 with pivot 0.5 give 0.4.
    if (!referenceTransform && !trans.parentRectTransform()) {
        log::error(kNoReferenceError);
        return {0, 0};
    }
    return trans.anchorPositionAtPivot();
}

void LayoutRectExtensions::StretchToAnchoredPosition(RectTransform& trans) {
    trans.stretchToAnchoredPosition();
}

// Unlike the stretch above, this replaces the anchors and resets the local scale too.
void LayoutRectExtensions::FitToParent(RectTransform& trans) {
    trans.fitToParent();
}

}  // namespace engine::ui::Extensions1

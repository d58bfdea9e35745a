#pragma once
// A library of layout-rectangle operations for scenes that place widgets by hand: the
// corner setters, resizing about the pivot, anchoring to corners, relative placement and
// the other small steps of laying out a screen. Each takes the widget's RectTransform first;
// most forward to the RectTransform primitive of the same meaning.
#include <string>

#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace engine::ui::Extensions1 {

class LayoutRectExtensions {
  public:
    LayoutRectExtensions() = delete;

    // Moves the anchors onto the widget's corners and zeroes the offsets, so the widget
    // keeps its place. A null transform throws std::invalid_argument naming "transform";
    // a widget without a parent rectangle is left as it is.
    static void AnchorToCorners(RectTransform* transform);
    static void SetPivotAndAnchors(RectTransform& trans, Vec2 aVec);

    static Vec2 GetSize(const RectTransform& trans);
    static float GetWidth(const RectTransform& trans);
    static float GetHeight(const RectTransform& trans);
    // Resize about the pivot.
    static void SetSize(RectTransform& trans, Vec2 newSize);
    static void SetWidth(RectTransform& trans, float newSize);
    static void SetHeight(RectTransform& trans, float newSize);

    // Put one corner at `newPos` (a point of the parent's space); z is kept.
    static void SetBottomLeftPosition(RectTransform& trans, Vec2 newPos);
    static void SetTopLeftPosition(RectTransform& trans, Vec2 newPos);
    static void SetBottomRightPosition(RectTransform& trans, Vec2 newPos);
    static void SetRightTopPosition(RectTransform& trans, Vec2 newPos);

    // World position + half the size, whatever the pivot.
    static Vec3 GetCenter(const RectTransform& trans);

    // Places the widget at a fraction of the reference's size away from the reference's
    // centre ((0, 0) = the centre, (0.5, 0) = its right edge). Without a reference the
    // parent's rectangle is used; without either an error line is logged and nothing moves.
    static void SetPositionRelative(RectTransform& trans, Vec2 positionPercentage,
                                    const RectTransform* referenceTransform = nullptr);
    // lower anchor + pivot * (upper anchor - lower anchor); (0, 0) with an error line when
    // there is neither a reference nor a parent rectangle.
    static Vec2 GetAnchorPositionAtPivot(const RectTransform& trans,
                                         const RectTransform* referenceTransform = nullptr);
    static void StretchToAnchoredPosition(RectTransform& trans);
    static void FitToParent(RectTransform& trans);

    // The error line of a relative placement with nothing to place against.
    static const std::string kNoReferenceError;
};

}  // namespace engine::ui::Extensions1

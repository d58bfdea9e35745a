#pragma once
// Layout rectangle of a UI object, in the anchor model.
//
// Units are canvas units (the reference frame is 1265 x 2732), y up. The parent's
// rectangle is the rectangle of the nearest ancestor holding a RectTransform (a plain
// holder object in between is taken to sit at that ancestor's origin); without one it is
// the empty rectangle at the parent's origin.
//
//   anchorMin / anchorMax  lower and upper anchor, fractions 0..1 of the parent's rectangle
//   offsetMin / offsetMax  distances of the lower and upper corner from their anchors
//   pivot                  fraction 0..1 of the own rectangle; the object's local position
//                          is the pivot's place in the parent's space
//   sizeDelta              size minus the size the anchors span
//   anchoredPosition       the pivot's position relative to the anchors' reference point
//   rect()                 the rectangle in the object's own local space
//
// The object's local position stays the one truth for where the object is: tweens and
// scripts may move the object directly, and the anchored position follows. When the
// parent's rectangle (or the anchors or pivot) changes, the local position is moved so that
// the anchored position is kept. Changing this rectangle updates the local positions of the
// descendants at once; ui::updateLayout catches changes made elsewhere once per frame.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PassiveComponent.h"
#include "engine/ui/Rect.h"

namespace engine {
class Object;
}

namespace engine::ui {

class RectTransform : public Component, public PassiveComponent {
  public:
    // Anchors, pivot, size.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 v);
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 v);
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // The rectangle in local space: x min, y min, width, height.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // The rectangle of the nearest RectTransform up the tree, or null.
    RectTransform* parentRectTransform() const;
    // That parent's rect(), or the empty rectangle when there is none.
    Rect parentRect() const;

    // Layout operations.
    // Resizes about the pivot: the size becomes `newSize`, the pivot stays in place.
    void setSize(Vec2 newSize);
    void setWidth(float w);
    void setHeight(float h);
    // Places a corner at `p` (a point of the parent's space) by moving the local position;
    // z is kept.
    void setBottomLeftPosition(Vec2 p);
    void setTopLeftPosition(Vec2 p);
    void setBottomRightPosition(Vec2 p);
    void setTopRightPosition(Vec2 p);
    // Moves the anchors onto the corners and zeroes the offsets, keeping the place. Without
    // a parent rectangle it does nothing; an axis in which the parent has no extent keeps
    // its anchors and offsets (there is no fraction of nothing).
    void anchorToCorners();
    // Pivot, lower anchor and upper anchor all = v.
    void setPivotAndAnchors(Vec2 v);
    // lower anchor + pivot * (upper anchor - lower anchor), per axis.
    Vec2 anchorPositionAtPivot() const;
    // Size delta and anchored position both (0, 0).
    void stretchToAnchoredPosition();
    // Anchors (0, 0)-(1, 1), offsets zero, local scale 1.
    void fitToParent();

    // The four corners in canvas (world) units: lower left, upper left, upper right, lower
    // right.
    std::array<Vec2, 4> worldCorners() const;
    // Whether a point in canvas units lies inside the rectangle (rotation and scale
    // included).
    bool containsWorldPoint(Vec2 p) const;
    // A point in canvas units, in this object's local space.
    Vec2 worldToLocal(Vec2 p) const;

    // Takes in a move of the object made from outside and follows a change of the parent's
    // rectangle. Every accessor does this itself; the layout pass calls it once per frame.
    void sync() const;

    void awake() override { sync(); }
    // Keeps the place in the world, or the anchored position, as the move asked. Told at once,
    // the rectangle never mistakes a later move of the object for the move under the parent.
    void onParentChanged(bool worldPositionStays) override;

  private:
    Vec2 anchorReference() const;
    void changed(bool ownRectChanged);
    void propagate() const;
    static void propagateInto(const Object& o);

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The parent's reference point at the last sync: the anchored position is the local
    // position less it, and a change of it moves the object to keep that.
    mutable bool synced_ = false;
    mutable Vec2 reference_;
};

// The object's RectTransform, added when it has none.
RectTransform& rectTransformOf(Object& o);

}  // namespace engine::ui

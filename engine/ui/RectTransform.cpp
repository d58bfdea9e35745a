/*
 * Lays out a widget from its anchors, pivot and size delta against the nearest ancestor that has a
 * RectTransform. The rectangle is computed on demand up that chain, but the place lives in the
 * object's local position. The anchored position is the distance from reference_, the reference
 * point recorded at the last sync, to that local position. When the reference point moves, sync()
 * moves the object by the same amount. Setters that alter the rectangle must therefore also
 * propagate to the descendants, whose reference points depend on it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Object.h"

namespace engine::ui {

namespace {

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

void writeLocal(Object& o, Vec2 p) {
    const Vec3 old = o.localPosition();
    o.setLocalPosition({p.x, p.y, old.z});
}

}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    for (Object* p = object().parent(); p; p = p->parent())
        if (auto* rt = p->getComponent<RectTransform>()) return rt;
    return nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    // Without a parent rectangle the span is zero, so the size is the size delta alone and the
    // reference point is (0, 0).
    return p ? p->rect() : Rect{};
}

// The origin is the pivot. With a parent 200 wide, anchors 0.25 and 0.75, size delta 20 and pivot
// 0.5, the width is 100 + 20 = 120 and x is -60.
Rect RectTransform::rect() const {
    const Rect pr = parentRect();
    const Vec2 span{pr.width * (anchorMax_.x - anchorMin_.x),
                    pr.height * (anchorMax_.y - anchorMin_.y)};
    const Vec2 size = span + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchorReference() const {
    const Rect pr = parentRect();
    return pr.position() + mul(pr.size(), lerp2(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::sync() const {
    Object& o = object();
    const Vec2 local = o.localPosition().xy();
    const Vec2 ref = anchorReference();
    // The first sync only records the reference point, so an object placed beforehand stays where
    // it is.
    if (!synced_) {
        synced_ = true;
        reference_ = ref;
        return;
    }
    // If the reference goes from 50 to 80 while the object is at 60, it is written to 90 and its
    // anchored position stays 10.
    if (ref == reference_) return;
    // The anchored position, with any move from outside since the last sync, is kept from the
    // parent's new reference point (a move under another parent was taken in when it
    // happened, in onParentChanged).
    writeLocal(o, ref + (local - reference_));
    reference_ = ref;
}

void RectTransform::onParentChanged(bool worldPositionStays) {
    // Never synced: the first sync takes the place as it is.
    if (!synced_) return;
    Object& o = object();
    const Vec2 local = o.localPosition().xy();
    const Vec2 ref = anchorReference();
    if (!worldPositionStays) {
        // The local values were kept: so is the anchored position (with any move made since
        // the last sync), now from the new parent's reference point.
        const Vec2 want = ref + (local - reference_);
        if (!(want == local)) writeLocal(o, want);
    }
    reference_ = ref;
}

// Children without a RectTransform are walked through as well, because parentRectTransform() skips
// such objects and their descendants still depend on this rectangle.
void RectTransform::propagateInto(const Object& o) {
    const auto& kids = o.children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Object* c = kids[i].get();
        if (c->isDestroyed()) continue;
        if (auto* rt = c->getComponent<RectTransform>()) rt->sync();
        propagateInto(*c);
    }
}

void RectTransform::propagate() const {
    propagateInto(object());
}

void RectTransform::changed(bool ownRectChanged) {
    sync();
    if (ownRectChanged) propagate();
}

void RectTransform::setAnchorMin(Vec2 v) {
    // Syncing before the change matters most for a widget not yet synced: otherwise the sync in
    // changed() would record the new reference point as the first one and leave the object
    // unmoved.
    sync();
    anchorMin_ = v;
    changed(true);
}

void RectTransform::setAnchorMax(Vec2 v) {
    sync();
    anchorMax_ = v;
    changed(true);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    sync();
    anchorMin_ = min;
    anchorMax_ = max;
    changed(true);
}

void RectTransform::setPivot(Vec2 v) {
    sync();
    pivot_ = v;
    changed(true);
}

void RectTransform::setSizeDelta(Vec2 v) {
    sync();
    sizeDelta_ = v;
    changed(true);
}

Vec2 RectTransform::anchoredPosition() const {
    sync();
    return object().localPosition().xy() - reference_;
}

// No propagation is needed: the rectangle is unchanged, and children move along with their parent.
void RectTransform::setAnchoredPosition(Vec2 v) {
    sync();
    writeLocal(object(), reference_ + v);
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + mul(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

// Moves the lower corner and keeps the upper one. With size delta 100, pivot 0.5 and anchored
// position 0, the offsets are -50 and 50; setting -30 gives size delta 80 and anchored position
// 10, so the upper offset is still 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 anchored = anchoredPosition();
    const Vec2 off = v - (anchored - mul(sizeDelta_, pivot_));
    sizeDelta_ = sizeDelta_ - off;
    anchored = anchored + mul(off, Vec2{1 - pivot_.x, 1 - pivot_.y});
    setAnchoredPosition(anchored);
    propagate();
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 anchored = anchoredPosition();
    const Vec2 off = v - (anchored + mul(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y}));
    sizeDelta_ = sizeDelta_ + off;
    anchored = anchored + mul(off, pivot_);
    setAnchoredPosition(anchored);
    propagate();
}

void RectTransform::setSize(Vec2 newSize) {
    // Lower offset -= d * pivot and upper offset += d * (1 - pivot): the size delta grows by
    // d and the anchored position (the pivot) stays.
    sync();
    // Working with the difference leaves the anchor span out: a span of 100 with delta 20 is 120
    // wide, and asking for 150 makes the delta 50.
    const Vec2 d = newSize - size();
    sizeDelta_ = sizeDelta_ + d;
    changed(true);
}

void RectTransform::setWidth(float w) {
    setSize({w, size().y});
}

void RectTransform::setHeight(float h) {
    setSize({size().x, h});
}

// Undoes the pivot offset of rect(): a 100 by 40 widget with pivot (0.5, 0.5) and its corner at
// (0, 0) gets the local position (50, 20).
void RectTransform::setBottomLeftPosition(Vec2 p) {
    const Vec2 s = size();
    writeLocal(object(), {p.x + pivot_.x * s.x, p.y + pivot_.y * s.y});
    sync();
}

void RectTransform::setTopLeftPosition(Vec2 p) {
    const Vec2 s = size();
    writeLocal(object(), {p.x + pivot_.x * s.x, p.y - (1 - pivot_.y) * s.y});
    sync();
}

void RectTransform::setBottomRightPosition(Vec2 p) {
    const Vec2 s = size();
    writeLocal(object(), {p.x - (1 - pivot_.x) * s.x, p.y + pivot_.y * s.y});
    sync();
}

void RectTransform::setTopRightPosition(Vec2 p) {
    const Vec2 s = size();
    writeLocal(object(), {p.x - (1 - pivot_.x) * s.x, p.y - (1 - pivot_.y) * s.y});
    sync();
}

void RectTransform::anchorToCorners() {
    const RectTransform* parent = parentRectTransform();
    if (!parent) return;
    const Rect pr = parent->rect();
    sync();
    Vec2 oMin = offsetMin(), oMax = offsetMax();
    // An axis on which the parent has no extent keeps its anchors and offsets, which avoids
    // dividing by zero. Otherwise, offsets -50 and 50 in a parent 200 wide turn anchors at 0.5
    // into 0.25 and 0.75.
    if (pr.width != 0) {
        anchorMin_.x += oMin.x / pr.width;
        anchorMax_.x += oMax.x / pr.width;
        oMin.x = oMax.x = 0;
    }
    if (pr.height != 0) {
        anchorMin_.y += oMin.y / pr.height;
        anchorMax_.y += oMax.y / pr.height;
        oMin.y = oMax.y = 0;
    }
    sizeDelta_ = oMax - oMin;
    const Vec2 anchored = oMin + mul(oMax - oMin, pivot_);
    // The reference is set directly because the anchored position changes as well; a sync would
    // carry the old one over.
    reference_ = anchorReference();
    writeLocal(object(), reference_ + anchored);
    propagate();
}

void RectTransform::setPivotAndAnchors(Vec2 v) {
    sync();
    // With both anchors on one point the span is zero, so a stretched widget shrinks to its size
    // delta.
    pivot_ = anchorMin_ = anchorMax_ = v;
    changed(true);
}

Vec2 RectTransform::anchorPositionAtPivot() const {
    return lerp2(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::stretchToAnchoredPosition() {
    sync();
    sizeDelta_ = {0, 0};
    setAnchoredPosition({0, 0});
    propagate();
}

void RectTransform::fitToParent() {
    sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    reference_ = anchorReference();
    // An anchored position of zero puts the pivot on the matching point of the parent's rectangle.
    writeLocal(object(), reference_);
    object().setLocalScale({1, 1, 1});
    propagate();
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    // The world matrix depends on the local position, so a pending reference change must be
    // applied first.
    sync();
    const Affine2 m = object().worldMatrix();
    const Rect r = rect();
    return {m.apply(r.min()), m.apply({r.xMin(), r.yMax()}), m.apply(r.max()),
            m.apply({r.xMax(), r.yMin()})};
}

Vec2 RectTransform::worldToLocal(Vec2 p) const {
    sync();
    return object().worldMatrix().inverse().apply(p);
}

bool RectTransform::containsWorldPoint(Vec2 p) const {
    sync();
    const Affine2 m = object().worldMatrix();
    // A widget scaled to zero on an axis has no inverse matrix, so it contains no point.
    if (std::fabs(m.determinant()) < 1e-12f) return false;
    return rect().contains(m.inverse().apply(p));
}

RectTransform& rectTransformOf(Object& o) {
    if (auto* rt = o.getComponent<RectTransform>()) return *rt;
    return *o.addComponent<RectTransform>();
}

}  // namespace engine::ui

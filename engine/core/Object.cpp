/*
 * Implements the scene tree: ownership, sibling order, active state and transforms. Each object
 * sits in exactly one owning list, its parent's children or the engine's roots, and moving it
 * means moving that unique_ptr. Only local transforms are stored; world values are worked out
 * through the parent chain at each call, so nothing needs updating when an ancestor moves. Active
 * state is cached instead, and refreshActive must carry each change down the tree, waking or
 * putting to sleep components through the engine.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Object::Object(Engine& e, std::string name, std::uint64_t id)
    : engine_(&e), id_(id), name_(std::move(name)) {}

Object::~Object() {
    // The life record is shared with the Refs, so those that outlive this object still read it as
    // destroyed.
    life_->destroyed = true;
    detail::countDestruction();
}

// Takes ownership, and sets the back pointer before the engine sees the component, because hooks
// run on activation may use it. Under an inactive object the component is only registered;
// refreshActive activates it later.
void Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    engine_->registerComponent(raw);
    if (activeInHierarchy_ && !isDestroyed()) engine_->activate(raw);
}

void Object::setActive(bool on) {
    if (activeSelf_ == on || isDestroyed()) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the cached state from the parent's state and this object's own flag. Children keep
// their own flags while a parent is off, so one switched off by itself stays off when the parent
// returns.
void Object::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged state means nothing below changes either, so the walk stops here and hooks do
    // not run twice.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components or children; index loops see the additions safely.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now)
            engine_->activate(c);
        else
            engine_->deactivate(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_ && newParent) {
        setAsLastSibling();
        return;
    }
    if (newParent && (newParent == this || newParent->isChildOf(this))) return;  // no cycles

    Vec3 wp, we, ws;
    // World values must be read while the old parent is still linked.
    if (worldPositionStays) {
        wp = position();
        we = eulerAngles();
        ws = lossyScale();
    }

    auto& from = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out first; erasing the entry while it still held the pointer would delete
    // this object.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    (newParent ? newParent->children_ : engine_->roots_).push_back(std::move(self));

    if (worldPositionStays) {
        // parent_ is already the new one, so these setters solve for local values under it.
        setPosition(wp);
        setEulerAngles(we);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. A zero parent scale
        // cannot be divided out, so the world value is stored as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Told before anything wakes up under the new parent. By index: a hook may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        guarded("onParentChanged", [&] { c->onParentChanged(worldPositionStays); });
    }
    // Comes last, so hooks that run on waking see the final parent and transform.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is clamped to the list and means the place after the move: in A B C D, moving A to 2
// gives B C A D.
void Object::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    const int from = siblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (to == from) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void Object::setAsLastSibling() {
    // Larger than any real list; the clamp turns it into the last index.
    setSiblingIndex(1 << 30);
}
void Object::setAsFirstSibling() {
    setSiblingIndex(0);
}

bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

Object* Object::findChild(std::string_view childName) const {
    for (const auto& c : children_)
        if (!c->isDestroyed() && c->name_ == childName) return c.get();
    return nullptr;
}

Object* Object::findInChildren(std::string_view childName) const {
    for (const auto& c : children_) {
        // Skips the whole subtree of a destroyed child, not just the child.
        if (c->isDestroyed()) continue;
        if (c->name_ == childName) return c.get();
        if (auto* f = c->findInChildren(childName)) return f;
    }
    return nullptr;
}

Affine2 Object::localMatrix() const {
    return Affine2::trs(localPosition_.xy(), localEuler_.z, localScale_.xy());
}

// Recurses up to the root, so the cost grows with depth.
Affine2 Object::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

// Parents affect x and y only; z is passed through unchanged, and setPosition does the same.
Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    const Vec2 p = parent_->worldMatrix().apply(localPosition_.xy());
    return {p.x, p.y, localPosition_.z};
}

void Object::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Vec2 p = parent_->worldMatrix().inverse().apply(world.xy());
    localPosition_ = {p.x, p.y, world.z};
}

// World angles are the sum of the local ones up the chain, wrapped: 350 under a parent at 20 reads
// as 10. setEulerAngles subtracts the same parent sum.
Vec3 Object::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Object* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

void Object::setEulerAngles(Vec3 world) {
    Vec3 parentE;
    for (const Object* p = parent_; p; p = p->parent_) parentE = parentE + p->localEuler_;
    const Vec3 l = world - parentE;
    localEuler_ = {wrapDegrees(l.x), wrapDegrees(l.y), wrapDegrees(l.z)};
}

Vec3 Object::lossyScale() const {
    Vec3 s = localScale_;
    for (const Object* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

void Object::dontDestroyOnLoad() {
    // Must leave its parent first, since a parent owns its children and would take this object
    // with it when deleted.
    if (parent_) setParent(nullptr, true);
    survives_ = true;
}

}  // namespace engine

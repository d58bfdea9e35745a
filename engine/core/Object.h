#pragma once
// Scene objects: a name, a tag, an active flag, a transform, ordered children and components.
//
// A parent owns its children in sibling order, which is also the draw order (later siblings
// are drawn on top). Objects are created and destroyed through the Engine; destruction is
// deferred to the end of the frame, but a destroyed object reads as missing through every
// Ref at once and receives no more calls.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class Object {
  public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const { return *engine_; }
    Ref<Object> ref() { return {this, life_}; }
    bool isDestroyed() const { return life_->destroyed; }
    // Creation order, unique within a run.
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Hierarchy.
    Object* parent() const { return parent_; }
    // Moves this object under `newParent` (null: to the scene root) as its last child. With
    // `worldPositionStays` the world position, rotation and scale are kept; otherwise the
    // local values are.
    void setParent(Object* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    // The i-th child, or null past the end.
    Object* child(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const Object* ancestor) const;
    // A direct child with this name (active or not), or null.
    Object* findChild(std::string_view childName) const;
    // A descendant with this name, depth first in sibling order (active or not), or null.
    Object* findInChildren(std::string_view childName) const;

    // Transform. Rotation is Euler angles in degrees; drawing uses the z angle.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    // World placement through the parents.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    Affine2 localMatrix() const;
    Affine2 worldMatrix() const;

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object's or a descendant's component, depth first; inactive objects are
    // skipped unless `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (!ch->isDestroyed())
                if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps this object (moved to the scene root) when another scene is loaded.
    void dontDestroyOnLoad();
    bool survivesSceneLoad() const { return survives_; }

  private:
    friend class Engine;
    Object(Engine& e, std::string name, std::uint64_t id);
    void attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_)
            if (!ch->isDestroyed()) ch->collect<T>(out, includeInactive);
    }

    Engine* engine_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    std::uint64_t id_;
    std::string name_, tag_;
    bool activeSelf_ = true, activeInHierarchy_ = true, survives_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_, localEuler_, localScale_{1, 1, 1};
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}

}  // namespace engine

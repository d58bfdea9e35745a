#pragma once
// Weak handles to scene objects and components.
//
// Every object and component owns a shared Life record. A Ref keeps a weak pointer to it
// plus the raw pointer, and reads as missing as soon as the target is destroyed (marked
// for destruction, even before the end of the frame frees it) or freed. Code that outlives
// a call (scripts, delayed calls, routines, tweens, requests) holds Refs, never raw pointers.
#include <memory>

namespace engine {

struct Life {
    bool destroyed = false;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<Life> life) : ptr_(target), life_(std::move(life)) {}

    // The target, or null when it is gone.
    T* get() const {
        if (!ptr_) return nullptr;
        auto l = life_.lock();
        return (l && !l->destroyed) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool alive() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // True when both refer to the same target (alive or not).
    bool sameTarget(const Ref& o) const { return ptr_ == o.ptr_; }

    template <class U>
    Ref<U> cast() const {
        return Ref<U>(dynamic_cast<U*>(get()), life_);
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<Life> life_;
};

}  // namespace engine

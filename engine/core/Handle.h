#pragma once
// Weak handles to scene objects and components.
//
// Every object and component owns a shared Life record. A Ref keeps a weak pointer to it
// plus the raw pointer, and reads as missing as soon as the target is destroyed (marked
// for destruction, even before the end of the frame frees it) or freed. Code that outlives
// a call (scripts, delayed calls, routines, tweens, requests) holds Refs, never raw pointers.
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

struct Life {
    bool destroyed = false;
};

namespace detail {
// Counts every destruction of an object or component (marked or freed). A Ref that checked
// its target when the count stood where it stands now knows the target is still there
// without looking at its Life again: nothing has been destroyed since. Refs are used on the
// main thread; the count is atomic only so that a stray use elsewhere stays defined.
inline std::atomic<std::uint64_t> destructions{0};
inline std::uint64_t destructionCount() {
    return destructions.load(std::memory_order_relaxed);
}
inline void countDestruction() {
    destructions.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<Life> life) : ptr_(target), life_(std::move(life)) {}

    // The target, or null when it is gone.
    T* get() const {
        if (!ptr_) return nullptr;
        const std::uint64_t now = detail::destructionCount();
        if (checkedAt_ == now) return ptr_;  // alive at the last look, nothing destroyed since
        return lookAgain(now);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    bool alive() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
        checkedAt_ = kNever;
    }
    // True when both refer to the same target (alive or not).
    bool sameTarget(const Ref& o) const { return ptr_ == o.ptr_; }

    template <class U>
    Ref<U> cast() const {
        return Ref<U>(dynamic_cast<U*>(get()), life_);
    }

  private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};

    // Out of line: keeps get() small where it is inlined (tweens call it for every write).
    [[gnu::noinline]] T* lookAgain(std::uint64_t now) const {
        auto l = life_.lock();
        if (!l || l->destroyed) return nullptr;
        checkedAt_ = now;
        return ptr_;
    }

    T* ptr_ = nullptr;
    // The destruction count at which the target was last seen alive (kNever: not yet). Next
    // to the pointer: get() reads both and, most of the time, nothing else.
    mutable std::uint64_t checkedAt_ = kNever;
    std::weak_ptr<Life> life_;
};

}  // namespace engine

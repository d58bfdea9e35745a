#pragma once
// Waiting routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Countdown::tick() {
//       while (left_ > 0) {
//           co_await engine::seconds(1);
//           --left_;
//       }
//   }
//   ...
//   startRoutine(tick());
//
// A routine runs synchronously up to its first wait when started. It is stopped (its frame
// destroyed without resuming) when its owner is destroyed or deactivated, so code after a
// wait never runs against a dead owner.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Routine {
  public:
    enum class Wait { None, Seconds, Frame, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double wakeTime = 0;
        std::int64_t wakeFrame = 0;
        std::function<bool()> until;
        coro::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Gives up ownership of the coroutine frame (to the scheduler or a parent routine).
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting another routine runs it as a child: the parent resumes once it is done.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

using RoutineId = std::uint64_t;

// Awaitables.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = Routine::Wait::EndOfFrame; }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::Wait::Until;
        h.promise().until = condition;
    }
    void await_resume() const noexcept {}
};

// Waits `s` seconds of game time.
inline WaitSeconds seconds(double s) {
    return {s};
}
// Waits until the next frame.
inline WaitFrame nextFrame() {
    return {};
}
// Waits until the end of this frame (after destruction, before drawing).
inline WaitEndOfFrame endOfFrame() {
    return {};
}
// Waits until `condition` holds; checked once per frame.
inline WaitUntil until(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace engine

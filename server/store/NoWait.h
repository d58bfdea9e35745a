#pragma once
// Store work on a thread that must not wait: a network thread answering an exchange itself
// instead of handing it to a store thread, which costs two thread wake-ups. Inside a
// NoWaitScope a store that can (GameStore::readsWithoutWaiting) serves reads that wait for
// no lock and no other thread, and throws WouldWait at anything else: a write, a wait for its
// writer, a read that finds no connection free. The caller then hands the whole exchange to
// a thread that may wait, where it runs again from the start; so the work done in a scope
// must be safe to repeat (reads, and changes of memory that a second run repeats alike).
#include <exception>
#include <memory>

namespace server::store {

struct WouldWait : std::exception {
    const char* what() const noexcept override { return "the store would wait"; }
};

class NoWaitScope {
  public:
    // What a store keeps for the scope's reads (an open read transaction, say), let go of
    // when the scope ends.
    struct Held {
        virtual ~Held() = default;
    };

    NoWaitScope();
    ~NoWaitScope();
    NoWaitScope(const NoWaitScope&) = delete;
    NoWaitScope& operator=(const NoWaitScope&) = delete;

    // The innermost scope of this thread, or null.
    static NoWaitScope* current();

    std::unique_ptr<Held> held;

  private:
    NoWaitScope* outer_;
};

}  // namespace server::store

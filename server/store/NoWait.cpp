#include "server/store/NoWait.h"

namespace server::store {

namespace {
thread_local NoWaitScope* innermost = nullptr;
}

NoWaitScope::NoWaitScope() : outer_(innermost) {
    innermost = this;
}

NoWaitScope::~NoWaitScope() {
    // What the store holds goes first, while the scope is still this thread's.
    held.reset();
    innermost = outer_;
}

NoWaitScope* NoWaitScope::current() {
    return innermost;
}

}  // namespace server::store

#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

bool Routine::await_suspend(Handle parent) {
    Handle child = release();
    auto& p = parent.promise();
    p.wait = Wait::Child;
    p.child = child;
    // A child runs at once up to its first wait, like a routine that is started.
    child.resume();
    if (child.promise().error) reportScriptError("routine", child.promise().error);
    if (child.done() || child.promise().error) {
        child.destroy();
        p.child = {};
        p.wait = Wait::None;
        return false;
    }
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().wakeTime = Engine::current().time() + seconds;
}

void WaitFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::Frame;
    h.promise().wakeFrame = Engine::current().frameCount() + 1;
}

}  // namespace engine

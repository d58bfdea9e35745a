#pragma once
// Ties the shared web-request manager to a frame loop: once created (on first use by
// anything that sends), every frame polls the transfers in the request phase, so request
// callbacks run on the main thread at that fixed point of the frame.
#include "engine/core/Engine.h"
#include "engine/net/WebRequests.h"

namespace engine::net {

struct RequestPump : EngineService {
    explicit RequestPump(Engine& e) {
        e.addPhaseHook(Phase::Requests, [] { WebRequests::shared().poll(); });
    }
};

// Makes sure `e` polls web requests every frame.
inline void ensureRequestPump(Engine& e) {
    e.service<RequestPump>();
}

}  // namespace engine::net

#pragma once
// The installed implementation of one service interface; the local one until another is set.
#include <memory>

namespace engine::services::detail {

template <class Interface, class Local>
std::unique_ptr<Interface>& serviceSlot() {
    static std::unique_ptr<Interface> slot = std::make_unique<Local>();
    return slot;
}

template <class Interface, class Local>
void installService(std::unique_ptr<Interface> service) {
    auto& slot = serviceSlot<Interface, Local>();
    slot = service ? std::move(service) : std::make_unique<Local>();
}

}  // namespace engine::services::detail

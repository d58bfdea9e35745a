/*
 * Records the SDK's start and each activation without contacting a network. The two are
 * independent: an activation before initialize() is counted too.
 */
#include "engine/services/SocialSdk.h"

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

SocialSdk& SocialSdk::shared() {
    return *detail::serviceSlot<SocialSdk, LocalSocialSdk>();
}

void SocialSdk::setShared(std::unique_ptr<SocialSdk> sdk) {
    detail::installService<SocialSdk, LocalSocialSdk>(std::move(sdk));
}

void LocalSocialSdk::initialize(std::function<void()> onInitialized) {
    CallRecord::shared().add("social", "initialize");
    // Set before the callback, so isInitialized() already answers true inside it.
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void LocalSocialSdk::activateApp() {
    CallRecord::shared().add("social", "activateApp");
    ++activations_;
}

}  // namespace engine::services

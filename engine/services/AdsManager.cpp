/*
 * Provides access to the installed ads manager and a local one that turns each advert request into
 * a CallRecord entry plus a flag or counter. Initialisation is driven from outside through
 * completeInitialization(), and showing adverts does not depend on it.
 */
#include "engine/services/AdsManager.h"

#include <string>

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

AdsManager& AdsManager::shared() {
    return *detail::serviceSlot<AdsManager, LocalAdsManager>();
}

void AdsManager::setShared(std::unique_ptr<AdsManager> manager) {
    detail::installService<AdsManager, LocalAdsManager>(std::move(manager));
}

int LocalAdsManager::subscribeInitialized(Listener listener) {
    const int id = initializedEvent_.subscribe(std::move(listener));
    CallRecord::shared().add("ads", "subscribeInitialized", {std::to_string(id)});
    return id;
}

void LocalAdsManager::unsubscribeInitialized(int id) {
    CallRecord::shared().add("ads", "unsubscribeInitialized", {std::to_string(id)});
    initializedEvent_.unsubscribe(id);
}

// Neither initialized_ nor bannerEnabled_ is checked here, so callers test those first if they
// matter.
void LocalAdsManager::showBanner() {
    CallRecord::shared().add("ads", "showBanner");
    bannerShown_ = true;
}

void LocalAdsManager::showInterstitial() {
    CallRecord::shared().add("ads", "showInterstitial");
    ++interstitials_;
}

void LocalAdsManager::completeInitialization() {
    if (initialized_) return;
    // Changed ahead of fire(), so a listener calling back into this method returns early instead
    // of firing again.
    initialized_ = true;
    CallRecord::shared().add("ads", "initialized");
    initializedEvent_.fire();
}

}  // namespace engine::services

/*
 * Hands out the installed mediation service and implements the local one, whose setters and
 * start-up calls write to the shared CallRecord as well as to its own fields. Start-up moves
 * through two flags: initialize() sets started_, then completeInitialization() sets initialized_
 * and fires the event to subscribers.
 */
#include "engine/services/AdMediationService.h"

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

AdMediationService& AdMediationService::shared() {
    return *detail::serviceSlot<AdMediationService, LocalAdMediationService>();
}

void AdMediationService::setShared(std::unique_ptr<AdMediationService> service) {
    detail::installService<AdMediationService, LocalAdMediationService>(std::move(service));
}

void LocalAdMediationService::setSdkKey(std::string_view key) {
    CallRecord::shared().add("mediation", "setSdkKey", {std::string(key)});
    sdkKey_ = key;
}

void LocalAdMediationService::setUserId(std::string_view userId) {
    CallRecord::shared().add("mediation", "setUserId", {std::string(userId)});
    userId_ = userId;
}

void LocalAdMediationService::setVerboseLogging(bool on) {
    CallRecord::shared().add("mediation", "setVerboseLogging", {on ? "true" : "false"});
    verbose_ = on;
}

void LocalAdMediationService::initialize() {
    CallRecord::shared().add("mediation", "initialize");
    started_ = true;
    // Here the event fires before initialize() returns; otherwise start-up stays pending until
    // completeInitialization() is called from outside.
    if (completesAtOnce_) completeInitialization();
}

int LocalAdMediationService::subscribeInitialized(Listener listener) {
    const int id = initializedEvent_.subscribe(std::move(listener));
    CallRecord::shared().add("mediation", "subscribeInitialized", {std::to_string(id)});
    return id;
}

void LocalAdMediationService::unsubscribeInitialized(int id) {
    CallRecord::shared().add("mediation", "unsubscribeInitialized", {std::to_string(id)});
    initializedEvent_.unsubscribe(id);
}

void LocalAdMediationService::completeInitialization() {
    // A call before initialize() is dropped, not remembered. A repeated initialize() is recorded
    // but ends here, so the event fires at most once.
    if (!started_ || initialized_) return;
    // Set before firing, so a listener that asks isInitialized() gets true.
    initialized_ = true;
    CallRecord::shared().add("mediation", "initialized");
    initializedEvent_.fire();
}

}  // namespace engine::services

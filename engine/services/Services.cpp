/*
 * Passing null to each service puts a new local one in place and destroys the old, so references
 * taken from shared() earlier must not be used afterwards.
 */
#include "engine/services/Services.h"

namespace engine::services {

void resetServicesToLocal() {
    AdsManager::setShared(nullptr);
    PurchaseService::setShared(nullptr);
    AnalyticsService::setShared(nullptr);
    AttributionService::setShared(nullptr);
    AdMediationService::setShared(nullptr);
    PublisherAnalyticsService::setShared(nullptr);
    SocialSdk::setShared(nullptr);
    InAppReviewService::setShared(nullptr);
    ShareFacility::setShared(nullptr);
    CallRecord::shared().clear();
    resetQuit();
}

}  // namespace engine::services

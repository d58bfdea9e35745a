#pragma once
// Every outside service the game calls, each behind a small interface with a local
// implementation that records its calls (CallRecord) and sends nothing anywhere.
//
//   engine::services::AdsManager::shared().showInterstitial();
//   engine::services::CallRecord::shared().has("ads", "showInterstitial");  // true
#include "engine/services/AdMediationService.h"
#include "engine/services/AdsManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/CallRecord.h"
#include "engine/services/InAppReviewService.h"
#include "engine/services/Platform.h"
#include "engine/services/PublisherAnalyticsService.h"
#include "engine/services/PurchaseService.h"
#include "engine/services/ShareFacility.h"
#include "engine/services/SocialSdk.h"

namespace engine::services {

// Installs fresh local implementations of every service, clears the call record and the
// quit request. For tests and for the start of a headless run.
void resetServicesToLocal();

}  // namespace engine::services

/*
 * Starts the outside services from components on one object that survives scene changes.
 * addServiceStartup builds that object and copies tokens and keys from the settings into it; the
 * components then act in their own awake or start. The banner and attribution depend on another
 * service being ready, so they either act at once or subscribe and wait. In both, a subscription_
 * of 0 means that nothing is subscribed.
 */
#include "game/services/ServiceStartup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/AdMediationService.h"
#include "engine/services/AdsManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PublisherAnalyticsService.h"
#include "engine/services/SocialSdk.h"
#include "game/services/AnalyticsIntegration.h"
#include "game/services/CoinStore.h"
#include "game/services/CustomReviewMgr.h"
#include "game/state/Settings.h"

namespace game {

namespace svc = engine::services;

void MobileAdsManagerInit::start() {
    object().dontDestroyOnLoad();
    auto& ads = svc::AdsManager::shared();
    if (ads.isInitialized()) {
        SetBannerVisibility();
        return;
    }
    // The callback holds a reference it can test, not a bare this, because the component may be
    // gone when the ads manager reports.
    auto self = refAs<MobileAdsManagerInit>();
    subscription_ = ads.subscribeInitialized([self] {
        if (auto* s = self.get()) s->OnAdManagerInitialized();
    });
}

void MobileAdsManagerInit::onDestroy() {
    if (subscription_) svc::AdsManager::shared().unsubscribeInitialized(subscription_);
    subscription_ = 0;
}

// Unsubscribes first, so the banner is requested once for this component even if the manager were
// to report again.
void MobileAdsManagerInit::OnAdManagerInitialized() {
    if (subscription_) svc::AdsManager::shared().unsubscribeInitialized(subscription_);
    subscription_ = 0;
    SetBannerVisibility();
}

void MobileAdsManagerInit::SetBannerVisibility() {
    auto& ads = svc::AdsManager::shared();
    if (ads.isBannerEnabled()) ads.showBanner();
}

void AttributionInit::start() {
    auto& mediation = svc::AdMediationService::shared();
    if (mediation.isInitialized()) {
        InitAttribution(appTokenAndroid);
        return;
    }
    // Attribution never starts before ad mediation: wait for its initialisation.
    auto self = refAs<AttributionInit>();
    // The token is read when mediation reports, not when subscribing, so the value in force at
    // that moment is used. The subscription is dropped before attribution starts, which keeps it
    // to a single start from here.
    subscription_ = mediation.subscribeInitialized([self] {
        auto* s = self.get();
        if (!s) return;
        svc::AdMediationService::shared().unsubscribeInitialized(s->subscription_);
        s->subscription_ = 0;
        s->InitAttribution(s->appTokenAndroid);
    });
}

void AttributionInit::onDestroy() {
    if (subscription_) svc::AdMediationService::shared().unsubscribeInitialized(subscription_);
    subscription_ = 0;
}

void AttributionInit::InitAttribution(const std::string& token) {
    svc::AttributionConfig config;
    config.appToken = token;
    config.environment = environment;
    config.allowSuppressLogLevel = true;
    config.logLevel = logLevel;
    config.sendInBackground = true;
    svc::AttributionService::shared().start(config);
}

void FBInit::awake() {
    object().dontDestroyOnLoad();
    activate();
}

void FBInit::onApplicationPause(bool paused) {
    if (!paused) activate();
}

// The first call initialises the SDK and reports the activation from its callback; once the SDK is
// initialised, later calls report directly.
void FBInit::activate() {
    auto& sdk = svc::SocialSdk::shared();
    if (sdk.isInitialized()) {
        sdk.activateApp();
        return;
    }
    sdk.initialize([] { svc::SocialSdk::shared().activateApp(); });
}

void PublisherAnalyticsInit::start() {
    svc::PublisherAnalyticsService::shared().setCountryWhitelist({"in", "br", "tr"});
}

void MediationSdkInit::start() {
    // Key, user id and logging are set before initialize(), so they are in place when mediation
    // starts up. Its completion is also what releases a waiting AttributionInit.
    auto& mediation = svc::AdMediationService::shared();
    mediation.setSdkKey(sdkKey);
    mediation.setUserId(svc::deviceId());
    mediation.setVerboseLogging(true);
    mediation.initialize();
}

engine::Object* addServiceStartup() {
    auto& e = engine::Engine::current();
    // The object outlives its scene, so a later call finds it by name and adds no second set of
    // components.
    if (auto* existing = e.find(kServiceStartupName)) return existing;
    engine::Object* o = e.createObject(kServiceStartupName);
    o->dontDestroyOnLoad();
    const Settings& settings = Settings::current();
    o->addComponent<AnalyticsIntegration>();
    o->addComponent<MobileAdsManagerInit>();
    o->addComponent<FBInit>();
    o->addComponent<PublisherAnalyticsInit>();
    // Attribution waits for mediation, so their order here does not matter for the rule.
    auto* attribution = o->addComponent<AttributionInit>();
    // The fields are filled after addComponent has returned, and start() reads them, so this
    // relies on start() running later and not inside addComponent. The same holds for sdkKey
    // below.
    attribution->appTokenAndroid = settings.attributionTokenAndroid;
    attribution->appTokenIOS = settings.attributionTokenIOS;
    o->addComponent<MediationSdkInit>()->sdkKey = settings.mediationSdkKey;
    o->addComponent<CoinStoreInit>();
    // The review flow lives across scenes: the home screen and the classic game end both ask
    // it (found by its tag) after their rate checks.
    engine::Object* review = e.createObject(kReviewManagerName);
    // As a child of the persistent object, the review manager is kept across scenes along with it.
    review->setParent(o, false);
    review->setTag("reviewmanager");
    review->addComponent<CustomReviewMgr>();
    return o;
}

}  // namespace game

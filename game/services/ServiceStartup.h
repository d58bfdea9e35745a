#pragma once
// Start-up of the outside services. Each script keeps its object across scene changes, so
// the first scene creates them once (addServiceStartup) and later scenes find them there.
//
//   MobileAdsManagerInit   shows the banner once the ads manager is initialised
//   AttributionInit        starts attribution once ad mediation reports it is initialised
//   FBInit                 initialises the social SDK and reports the app's activation
//                          (again after every return from the background)
//   PublisherAnalyticsInit passes the country whitelist
//   MediationSdkInit       sets the SDK key, the user id (the device id) and verbose logging,
//                          then initialises ad mediation
//   CoinStoreInit          starts the purchase service with the coin packs
// and, on a child tagged "reviewmanager", the CustomReviewMgr the rate checks ask.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AttributionService.h"

namespace engine {
class Object;
}

namespace game {

class MobileAdsManagerInit : public engine::Component {
  public:
    void start() override;
    void onDestroy() override;
    void SetBannerVisibility();
    void OnAdManagerInitialized();

  private:
    int subscription_ = 0;
};

class AttributionInit : public engine::Component {
  public:
    std::string appTokenAndroid;  // from the settings when the object is built
    std::string appTokenIOS;      // kept for the other platform; unused here
    engine::services::AttributionEnvironment environment =
        engine::services::AttributionEnvironment::Production;
    engine::services::AttributionLogLevel logLevel = engine::services::AttributionLogLevel::Info;

    void start() override;
    void onDestroy() override;
    void InitAttribution() { InitAttribution(appTokenAndroid); }
    void InitAttribution(const std::string& token);

  private:
    int subscription_ = 0;
};

class FBInit : public engine::Component {
  public:
    void awake() override;
    void onApplicationPause(bool paused) override;

  private:
    void activate();
};

class PublisherAnalyticsInit : public engine::Component {
  public:
    void start() override;
};

class MediationSdkInit : public engine::Component {
  public:
    std::string sdkKey;  // from the settings when the object is built
    void start() override;
};

// Name of the object that holds the start-up scripts.
inline constexpr const char* kServiceStartupName = "ServiceStartup";
// Its child tagged "reviewmanager" with the CustomReviewMgr.
inline constexpr const char* kReviewManagerName = "ReviewManager";

// Creates the start-up object (with the analytics wrapper and the scripts above, in the
// order they start) unless one exists already; returns it.
engine::Object* addServiceStartup();

}  // namespace game

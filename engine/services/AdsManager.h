#pragma once
// The ads manager of the UI framework: an "initialised" state and event, the banner-enabled
// setting, the banner and interstitial adverts.
#include <functional>
#include <memory>

#include "engine/services/ServiceEvent.h"

namespace engine::services {

class AdsManager {
  public:
    using Listener = std::function<void()>;
    virtual ~AdsManager() = default;

    virtual bool isInitialized() const = 0;
    // Subscribes to the "initialised" event; returns an id for unsubscribeInitialized.
    virtual int subscribeInitialized(Listener listener) = 0;
    virtual void unsubscribeInitialized(int id) = 0;
    // Whether banner adverts are enabled (a setting of the manager).
    virtual bool isBannerEnabled() const = 0;
    virtual void showBanner() = 0;
    virtual void showInterstitial() = 0;

    // The installed manager (a LocalAdsManager unless another was installed).
    static AdsManager& shared();
    static void setShared(std::unique_ptr<AdsManager> manager);  // null: a fresh local one
};

// Shows nothing and records every call. It becomes initialised when told to, like a real
// manager whose start-up finishes some time after the app started.
class LocalAdsManager : public AdsManager {
  public:
    explicit LocalAdsManager(bool bannerEnabled = true) : bannerEnabled_(bannerEnabled) {}

    bool isInitialized() const override { return initialized_; }
    int subscribeInitialized(Listener listener) override;
    void unsubscribeInitialized(int id) override;
    bool isBannerEnabled() const override { return bannerEnabled_; }
    void showBanner() override;
    void showInterstitial() override;

    // Marks the manager initialised and fires the event (once; later calls do nothing).
    void completeInitialization();
    void setBannerEnabled(bool enabled) { bannerEnabled_ = enabled; }
    bool bannerShown() const { return bannerShown_; }
    int interstitialCount() const { return interstitials_; }
    std::size_t listenerCount() const { return initializedEvent_.size(); }

  private:
    bool initialized_ = false;
    bool bannerEnabled_;
    bool bannerShown_ = false;
    int interstitials_ = 0;
    ServiceEvent initializedEvent_;
};

}  // namespace engine::services

#pragma once
// The ad mediation service: SDK key, user id, verbose logging, start-up and its
// "initialised" event (which the attribution start waits for).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/ServiceEvent.h"

namespace engine::services {

class AdMediationService {
  public:
    using Listener = std::function<void()>;
    virtual ~AdMediationService() = default;

    // The SDK key is a service key: recorded for tests, never written to the log.
    virtual void setSdkKey(std::string_view key) = 0;
    virtual void setUserId(std::string_view userId) = 0;
    virtual void setVerboseLogging(bool on) = 0;
    // Starts the service (without ad unit ids); the event fires when it is ready.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    virtual int subscribeInitialized(Listener listener) = 0;
    virtual void unsubscribeInitialized(int id) = 0;

    static AdMediationService& shared();
    static void setShared(std::unique_ptr<AdMediationService> service);
};

// Records every call. initialize() completes at once unless constructed with
// completesAtOnce = false; then completeInitialization() finishes it.
class LocalAdMediationService : public AdMediationService {
  public:
    explicit LocalAdMediationService(bool completesAtOnce = true)
        : completesAtOnce_(completesAtOnce) {}

    void setSdkKey(std::string_view key) override;
    void setUserId(std::string_view userId) override;
    void setVerboseLogging(bool on) override;
    void initialize() override;
    bool isInitialized() const override { return initialized_; }
    int subscribeInitialized(Listener listener) override;
    void unsubscribeInitialized(int id) override;

    // Finishes a pending start-up and fires the event; nothing before initialize().
    void completeInitialization();
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }
    bool verboseLogging() const { return verbose_; }

  private:
    bool completesAtOnce_;
    bool started_ = false;
    bool initialized_ = false;
    bool verbose_ = false;
    std::string sdkKey_, userId_;
    ServiceEvent initializedEvent_;
};

}  // namespace engine::services

#pragma once
// The analytics service: start-up, the consent check, custom events and flushing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::services {

using EventValue = std::variant<bool, std::int64_t, double, std::string>;
using EventParameters = std::vector<std::pair<std::string, EventValue>>;
// "name=value" text of one parameter, as the call record holds it.
std::string describe(const std::pair<std::string, EventValue>& parameter);

enum class ConsentResult {
    Granted,
    ConsentError,  // the service's consent error: the caller stops quietly
    OtherError,
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    // Starts the service's platform services; `onDone` tells whether that worked.
    virtual void initialize(std::function<void(bool ok)> onDone) = 0;
    // Asks for the consents the service needs.
    virtual void checkConsents(std::function<void(ConsentResult)> onDone) = 0;
    virtual void sendEvent(std::string_view name, const EventParameters& parameters = {}) = 0;
    // Sends the queued events now.
    virtual void flush() = 0;

    static AnalyticsService& shared();
    static void setShared(std::unique_ptr<AnalyticsService> service);
};

// Sends nothing anywhere; records every call. Completions run at once with the configured
// outcomes (success and granted consent unless set otherwise).
class LocalAnalyticsService : public AnalyticsService {
  public:
    void initialize(std::function<void(bool ok)> onDone) override;
    void checkConsents(std::function<void(ConsentResult)> onDone) override;
    void sendEvent(std::string_view name, const EventParameters& parameters = {}) override;
    void flush() override;

    void setInitializeSucceeds(bool ok) { initializeSucceeds_ = ok; }
    void setConsentResult(ConsentResult result) { consent_ = result; }
    // Event names in the order they were sent.
    const std::vector<std::string>& sentEvents() const { return sent_; }

  private:
    bool initializeSucceeds_ = true;
    ConsentResult consent_ = ConsentResult::Granted;
    std::vector<std::string> sent_;
};

}  // namespace engine::services

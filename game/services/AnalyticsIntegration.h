#pragma once
// The game's analytics wrapper: one per run, kept across scene changes. When it starts it
// brings up the analytics service and asks for consent; once both succeed it is ready and
// reports "started". The first event ever sent on a device is followed by one
// "CustomFirstOpen" (remembered under "firstOpenSentTovra" in the key-value store).
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsService.h"

namespace game {

class AnalyticsIntegration : public engine::Component {
  public:
    // Set once the service is initialised and consent is granted.
    inline static bool isReady = false;
    // The wrapper of this run, or null.
    static AnalyticsIntegration* instance() { return instance_; }

    void awake() override;
    void start() override;
    void onDestroy() override;

    void SendEvent(std::string_view name);
    void SendEvent(std::string_view name, const engine::services::EventParameters& parameters);
    void Initilalize() {}  // the start routine does the work

  private:
    inline static AnalyticsIntegration* instance_ = nullptr;
    bool duplicate_ = false;
};

}  // namespace game

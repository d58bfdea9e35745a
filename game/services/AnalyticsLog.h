#pragma once
// An optional record of what the game asks the analytics service to send: with the setting
// analyticsLog = true, every event goes to <data folder>/analytics.jsonl as one JSON object
// per line, {"name": ..., "params": {...}}, before it is handed on to the service. Anyone can
// read there which events a run sent.
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/services/AnalyticsService.h"

namespace game {

struct Settings;

class JsonLinesAnalyticsService : public engine::services::AnalyticsService {
  public:
    JsonLinesAnalyticsService(std::unique_ptr<engine::services::AnalyticsService> inner,
                              const std::filesystem::path& file);

    void initialize(std::function<void(bool ok)> onDone) override;
    void checkConsents(std::function<void(engine::services::ConsentResult)> onDone) override;
    void sendEvent(std::string_view name,
                   const engine::services::EventParameters& parameters = {}) override;
    void flush() override;

    engine::services::AnalyticsService& inner() { return *inner_; }

  private:
    std::unique_ptr<engine::services::AnalyticsService> inner_;
    std::ofstream out_;
};

// Installs the JSON-lines record in front of a local analytics service when the settings
// ask for it; returns whether it did. A file that cannot be opened gives one error line and
// no record.
bool installAnalyticsLog(const Settings& settings);

}  // namespace game

#pragma once
// The publisher analytics service: game start, level start / completion / failure, and the
// country whitelist.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

struct LevelReport {
    int levelNumber = 0;
    int attempt = 1;
    std::optional<int> score;   // none when not reported
    std::optional<int> reward;  // completion only; none when not reported
    std::string missionType = "Level";
    std::string missionName = "Level";
};

class PublisherAnalyticsService {
  public:
    virtual ~PublisherAnalyticsService() = default;
    virtual void setCountryWhitelist(std::vector<std::string> countries) = 0;
    virtual void gameStarted() = 0;
    virtual void levelStarted(const LevelReport& level) = 0;
    virtual void levelCompleted(const LevelReport& level) = 0;
    virtual void levelFailed(const LevelReport& level) = 0;

    static PublisherAnalyticsService& shared();
    static void setShared(std::unique_ptr<PublisherAnalyticsService> service);
};

// Records every call; arguments as "level=3", "attempt=1", "score=none", ...
class LocalPublisherAnalyticsService : public PublisherAnalyticsService {
  public:
    void setCountryWhitelist(std::vector<std::string> countries) override;
    void gameStarted() override;
    void levelStarted(const LevelReport& level) override;
    void levelCompleted(const LevelReport& level) override;
    void levelFailed(const LevelReport& level) override;

    const std::vector<std::string>& countryWhitelist() const { return whitelist_; }

  private:
    std::vector<std::string> whitelist_;
};

}  // namespace engine::services

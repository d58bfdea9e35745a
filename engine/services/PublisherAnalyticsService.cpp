/*
 * Turns the game's start and level reports into call records instead of sending them. Each level
 * method passes its report through describe(), which fixes the order and spelling of the
 * arguments, so code that compares records depends on both. The whitelist is the only state kept
 * here; it filters nothing in these methods.
 */
#include "engine/services/PublisherAnalyticsService.h"

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {
namespace {

// Keeps a reported zero apart from a missing value: 0 gives "0", an unset one "none".
std::string optionalText(const std::optional<int>& v) {
    return v ? std::to_string(*v) : std::string("none");
}

std::vector<std::string> describe(const LevelReport& level, bool withReward) {
    std::vector<std::string> args{"level=" + std::to_string(level.levelNumber),
                                  "attempt=" + std::to_string(level.attempt),
                                  "score=" + optionalText(level.score)};
    // Only completion asks for the reward, which then sits between score and missionType; a reward
    // set on a start or failure report is dropped.
    if (withReward) args.push_back("reward=" + optionalText(level.reward));
    args.push_back("missionType=" + level.missionType);
    args.push_back("missionName=" + level.missionName);
    return args;
}

}  // namespace

PublisherAnalyticsService& PublisherAnalyticsService::shared() {
    return *detail::serviceSlot<PublisherAnalyticsService, LocalPublisherAnalyticsService>();
}

void PublisherAnalyticsService::setShared(std::unique_ptr<PublisherAnalyticsService> service) {
    detail::installService<PublisherAnalyticsService, LocalPublisherAnalyticsService>(
        std::move(service));
}

void LocalPublisherAnalyticsService::setCountryWhitelist(std::vector<std::string> countries) {
    // Recorded before the move below, which would leave the list without its contents.
    CallRecord::shared().add("publisherAnalytics", "setCountryWhitelist", countries);
    whitelist_ = std::move(countries);
}

void LocalPublisherAnalyticsService::gameStarted() {
    CallRecord::shared().add("publisherAnalytics", "gameStarted");
}

void LocalPublisherAnalyticsService::levelStarted(const LevelReport& level) {
    CallRecord::shared().add("publisherAnalytics", "levelStarted", describe(level, false));
}

void LocalPublisherAnalyticsService::levelCompleted(const LevelReport& level) {
    CallRecord::shared().add("publisherAnalytics", "levelCompleted", describe(level, true));
}

void LocalPublisherAnalyticsService::levelFailed(const LevelReport& level) {
    CallRecord::shared().add("publisherAnalytics", "levelFailed", describe(level, false));
}

}  // namespace engine::services

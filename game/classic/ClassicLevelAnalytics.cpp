/*
 * Fills a level report and passes it to the shared publisher analytics service, with the attempt
 * number fixed at 1.
 */
#include "game/classic/ClassicLevelAnalytics.h"

#include "engine/services/PublisherAnalyticsService.h"

namespace game::classic {

void reportLevelStart(int level) {
    engine::services::LevelReport report;
    report.levelNumber = level;
    report.attempt = 1;
    report.missionType = "Level";
    report.missionName = "Level";
    engine::services::PublisherAnalyticsService::shared().levelStarted(report);
}

}  // namespace game::classic

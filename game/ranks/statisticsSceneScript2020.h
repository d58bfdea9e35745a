#pragma once
// The statistics screen "Statistics2020": per mode the games played, won, the best and the
// average score; the contest words found in all, the longest and the best word; the last
// contest scores as a line and the last classic totals as bars. Everything comes from
// "/statistics" (the server counts it, so every device of the player shows the same); a
// player who has played nothing sees a short line saying where statistics come from instead
// of empty charts.
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/ranks/RankScreen.h"
#include "game/ranks/ScoreChart.h"
#include "protocol/StatisticsResponse.h"

namespace game {

class statisticsSceneScript2020 : public ranks::RankScreen {
  public:
    static constexpr const char* kUnreadableTxt = "The statistics could not be read.";
    static constexpr const char* kOfflineTxt = "Statistics need a connection to the game.";
    static constexpr const char* kNothingYetTxt =
        "No games yet. Play a contest or a classic game and your statistics appear here.";

    engine::Ref<engine::ui::Text> contestLine, classicLine, wordsLine, longestLine, bestLine;
    engine::Ref<ranks::ScoreChart> contestChart, classicChart;
    // What is shown only with something played, and the line shown with nothing played.
    engine::Ref<engine::Object> content;
    engine::Ref<engine::ui::Text> nothingYet;

    void onStatisticsComplete(engine::net::WebRequest& www);
    void onStatisticsError(engine::net::WebRequest& www);

    // Shows an answer (public for tests of the layout).
    void show(const protocol::StatisticsResponse& answer);

    // "Played 12   Won 3" and "Best 240   Average 120" on a second line ("Won" only where the
    // mode has winners).
    static std::string modeLine(const protocol::ModeStatistics& mode);

  protected:
    void opened() override;
    void send() override;
};

}  // namespace game

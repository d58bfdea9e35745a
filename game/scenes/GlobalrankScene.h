#pragma once
// Scene content of the contest leaderboard "Globalrank2020" and the parts the profile screen
// shares with it: the top bar with the back button and the title, the loading spinner and
// the notice line.
//
// The leaderboard: a recycling list of "RankRow" rows (fourteen in view) under the title, the
// player's own place pinned below it and a button home. A "RankRow" is a
// listitemRankController whose child "bg" (the row's background image) holds the medals and
// the labels "rank", "namex" and "score", as ContentFillerRank expects.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "game/ranks/RankScreen.h"

namespace game::scenes {

inline constexpr std::string_view kRankRowTemplate = "RankRow";
inline constexpr float kLeaderboardRowHeight = 108;
inline constexpr float kLeaderboardRowSpacing = 12;

void buildGlobalrankScene();

// Registers the row template. Idempotent.
void registerRankTemplates();

// Shared with the profile screen: the canvas with its background and request runner, the
// top bar (back button calling the script's backClicked, the title), and a spinner centred
// on `spinnerY` and a notice line centred on `noticeY` (from the top), bound to the script.
engine::Object* rankScreenCanvas(const std::string& canvasName);
void rankTopBar(engine::Object* canvas, ranks::RankScreen& script, const std::string& title);
void rankSpinnerAndNotice(engine::Object* canvas, ranks::RankScreen& script, float spinnerY,
                          float noticeY);

}  // namespace game::scenes

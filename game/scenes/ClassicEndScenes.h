#pragma once
// Scene content of the classic level end screens and the game end, in the classic level's
// look: a title, the round with the game's progress bar, a table of the level's points with
// the total, and the buttons; the game end shows the player's rank and totals and the
// classic leaderboard in a recycling list whose rows come from the "CLRankRow" template.
#include <string_view>

namespace game::scenes {

// One leaderboard row: a listitemRankController with its place, name, points, medals and
// backgrounds (the local player's row in amber).
inline constexpr std::string_view kClassicRankRowTemplate = "CLRankRow";

// Row height and gap of the leaderboard (ten rows fill its viewport).
inline constexpr float kRankRowHeight = 108;
inline constexpr float kRankRowSpacing = 12;

void buildClassicLevelEndSuccess();
void buildClassicLevelEndFail();
void buildClassicLevelEndUntimed();
void buildClassicGameEnd();

// Registers the row template. Idempotent.
void registerClassicEndTemplates();

}  // namespace game::scenes

#pragma once
// The rank and profile answers applied to the player's part of the shared state, for the
// leaderboard and profile screens. The server is not trusted: names are cleaned of control
// characters and capped, places below 1 are shown as unknown, counters below 0 count as 0, and no
// more rows are kept than the leaderboard shows.
#include <cstddef>
#include <string>

#include "game/state/PlayerState.h"
#include "protocol/GlobalrankResponse.h"
#include "protocol/ProfileResponse.h"

namespace game::ranks {

// Rows the leaderboard shows, the best first.
inline constexpr std::size_t kLeaderboardRows = 50;
// Characters of a name kept from an answer (rows cut it further to their width).
inline constexpr std::size_t kMaxNameChars = 64;
// Shown for a place or name the answer does not give.
inline constexpr const char* kUnknownTxt = "-";

// A place as shown: the number, or kUnknownTxt for one below 1.
std::string placeText(int rank);
// A name as kept: cleaned, at most kMaxNameChars characters, kUnknownTxt when empty.
std::string nameText(const std::string& name);

// player.leaderboard = the first kLeaderboardRows rows in the answer's order, numbered from
// 1; player.playerrank and player.playerpoints = the player's own place and points.
void applyGlobalrank(const protocol::GlobalrankResponse& answer, PlayerState& player);

// What the profile screen shows of a profile answer.
struct ProfileView {
    std::string rank;    // contest place, or kUnknownTxt
    std::string points;  // contest points
};
// The four badge counters (at least 0) into `player`; the player's place and points into
// player.playerrank and player.playerpoints. Returns what the screen shows.
ProfileView applyProfile(const protocol::ProfileResponse& answer, PlayerState& player);

}  // namespace game::ranks

#pragma once
// Who the player is and what they have: identity, secret, coins, counters and badges, and
// the rankings as last read.
#include <string>
#include <vector>

#include "game/state/RankInfo.h"
#include "protocol/PlayerRankResponse.h"

namespace game {

struct PlayerState {
    // Player identity and progress.
    std::string playerFBName = "";          // Facebook display name (stored by other builds)
    std::string playerFBId = "notdefined";  // Facebook user id, "notdefined" when none
    bool isFBLoggedIn = false;
    std::vector<protocol::PlayerRankResponse> playerFBaccounts;
    std::string playername = "";
    std::string playerrank = "";
    std::string playerpoints = "";
    std::string id = "";  // player id generated on this device (stored)
    // The player's secret, made on this device together with `id` (128 bits from the
    // system's random source, 32 lower-case hex digits; stored as "playersecret", never
    // logged): sent as "_secret" with every exchange of `id`. The server binds the first
    // secret it sees for an id; the game never takes one from an answer.
    std::string playerSecret = "";
    bool firstGame = false;  // no player id was stored at load (fresh install)
    int hunterCount = 0;     // badge progress counters from the profile answer
    int masterCount = 0;
    int LegendCount = 0;
    int LeaderCount = 0;
    int leaderBoardScore = 0;
    int soundState = 1;  // 1 sound effects on, 0 off (stored)
    int rated = 0;
    int tutorial = 0;
    int coins = 0;             // coin balance of the board modes
    int gameCount = 0;         // classic level scenes opened on this device (stored)
    int levelCount = 1;        // level number reported to analytics (stored)
    int SessionGameCount = 0;  // classic level scenes opened in this run
    std::string myPoints = "?";
    int huntersuccess = 0;
    int legendsuccess = 0;
    int newboardrecord = 0;
    std::vector<RankInfo> leaderboard;     // the ranking of the contest, as last read
    std::vector<RankInfo> cl_leaderboard;  // the ranking of the classic mode

    // Every field back to its default.
    void reset() { *this = PlayerState{}; }
};

}  // namespace game

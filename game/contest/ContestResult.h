#pragma once
// The result of a contest cycle for the player: the game ranking read from a "/gamerank"
// answer, the player's place and score in it, the coins the place earns and whether the score
// beat the board's best score. Plain rules, no engine objects.
#include <optional>
#include <string>
#include <vector>

#include "game/state/BoardRules.h"
#include "game/state/RankInfo.h"
#include "protocol/GameRankResponse.h"

namespace game::contest {

// The rows of a ranking answer in its order (best first). Places count from 1; players with
// equal points share a place (100, 90, 90, 80 are places 1, 2, 2, 4). A row without a name
// shows "", without an id matches no player.
std::vector<RankInfo> rankingOf(const protocol::GameRankResponse& answer);

// Coins for a place: rules.BONUS_COINS_1 for the first, rules.BONUS_COINS_2 for the second,
// none otherwise.
int coinsForPlace(int place, const BoardRules& rules);

// What the results show of the words the winner found and the player missed: "" for none,
// else "The winner also found:" and, on a line of its own, as many words as fit in 30
// characters, joined by ", ", then ", ..." when some are left out. Entries that are empty or
// longer than a word of the board (16 characters) are passed over.
std::string missedWordsText(const std::vector<std::string>& words);

// A best score to beat exists and `score` is above it (a new board, targetPoint -1, has
// none to beat).
bool beatsBoardRecord(int score, int targetPoint);

struct ContestResult {
    std::optional<int> place;  // none when the player is not in the ranking
    int score = 0;             // the ranking's score for the player, else the local one
    int coins = 0;             // coins the place earns
    bool boardRecord = false;  // the score beat the board's best score
};

// The player's result from the ranking (`ranking` empty when the answer could not be read).
ContestResult resultOf(const std::vector<RankInfo>& ranking, const std::string& playerId,
                       int localScore, int targetPoint, const BoardRules& rules);

}  // namespace game::contest

/*
 * Turns the decoded rank and profile answers into the strings, rows and counters that the screens
 * take from the player's state. Both apply functions overwrite the player they are given and send
 * its place through placeText, so an unknown place looks the same on either screen.
 */
#include "game/ranks/RankAnswers.h"

#include <algorithm>

#include "engine/ui/Utf8.h"
#include "game/widgets/ContentFillerRank.h"

namespace game::ranks {

std::string placeText(int rank) {
    return rank >= 1 ? std::to_string(rank) : kUnknownTxt;
}

std::string nameText(const std::string& name) {
    // The cut comes after the cleaning, so the limit counts characters of the cleaned name.
    std::string kept(engine::ui::utf8::prefix(rankText::clean(name), kMaxNameChars));
    // A name of spaces alone would look like a blank row, so it counts as empty.
    if (kept.find_first_not_of(' ') == std::string::npos) return kUnknownTxt;
    return kept;
}

void applyGlobalrank(const protocol::GlobalrankResponse& answer, PlayerState& player) {
    auto& board = player.leaderboard;
    board.clear();
    const std::size_t shown = std::min(answer.score.size(), kLeaderboardRows);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& row = answer.score[i];
        RankInfo info(nameText(row.playername.value_or("")), row.points, row._id.value_or(""));
        // The place is the row's position in the answer, whatever its points: index 0 becomes
        // place 1.
        info.setRank(static_cast<int>(i) + 1);
        board.push_back(std::move(info));
    }
    player.playerrank = placeText(answer.playerrank);
    player.playerpoints = std::to_string(answer.playerpoints);
}

ProfileView applyProfile(const protocol::ProfileResponse& answer, PlayerState& player) {
    player.hunterCount = std::max(answer.huntercount, 0);
    player.masterCount = std::max(answer.mastercount, 0);
    player.LegendCount = std::max(answer.legendcount, 0);
    player.LeaderCount = std::max(answer.boardrecordcount, 0);
    player.playerrank = placeText(answer.playerrank);
    player.playerpoints = std::to_string(answer.points);
    return {player.playerrank, player.playerpoints};
}

}  // namespace game::ranks

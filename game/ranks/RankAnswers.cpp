/*
 * Copies the server's rank and profile answers into Globals in the form the rank screens show.
 * Both apply functions pass the player's place through placeText(), and each leaderboard row's
 * name goes through nameText().
 */
#include "game/ranks/RankAnswers.h"

#include <algorithm>

#include "engine/ui/Utf8.h"
#include "game/state/Globals.h"
#include "game/widgets/ContentFillerRank.h"

namespace game::ranks {

std::string placeText(int rank) {
    return rank >= 1 ? std::to_string(rank) : kUnknownTxt;
}

std::string nameText(const std::string& name) {
    // The limit counts characters of the cleaned name, so control characters do not use it up.
    std::string kept(engine::ui::utf8::prefix(rankText::clean(name), kMaxNameChars));
    // A name that is empty or made of spaces alone after cleaning has nothing to show in a row, so
    // it becomes kUnknownTxt.
    if (kept.find_first_not_of(' ') == std::string::npos) return kUnknownTxt;
    return kept;
}

void applyGlobalrank(const protocol::GlobalrankResponse& answer) {
    auto& board = Globals.leaderboard;
    board.clear();
    const std::size_t shown = std::min(answer.score.size(), kLeaderboardRows);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& row = answer.score[i];
        RankInfo info(nameText(row.playername.value_or("")), row.points, row._id.value_or(""));
        // The place comes from the row's position, not from the answer: row 0 becomes place 1.
        info.setRank(static_cast<int>(i) + 1);
        board.push_back(std::move(info));
    }
    Globals.playerrank = placeText(answer.playerrank);
    Globals.playerpoints = std::to_string(answer.playerpoints);
}

ProfileView applyProfile(const protocol::ProfileResponse& answer) {
    Globals.hunterCount = std::max(answer.huntercount, 0);
    Globals.masterCount = std::max(answer.mastercount, 0);
    Globals.LegendCount = std::max(answer.legendcount, 0);
    Globals.LeaderCount = std::max(answer.boardrecordcount, 0);
    Globals.playerrank = placeText(answer.playerrank);
    Globals.playerpoints = std::to_string(answer.points);
    return {Globals.playerrank, Globals.playerpoints};
}

}  // namespace game::ranks

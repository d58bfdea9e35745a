/*
 * Turns a ranking answer into placed rows and derives the player's result from them. resultOf
 * reads the ranks that rankingOf stored, so the ranking has to be built first. The place then
 * decides the coins, and the score decides the board record.
 */
#include "game/contest/ContestResult.h"

namespace game::contest {

std::vector<RankInfo> rankingOf(const protocol::GameRankResponse& answer) {
    std::vector<RankInfo> rows;
    rows.reserve(answer.score.size());
    for (const auto& e : answer.score) {
        RankInfo r(e.playername.value_or(""), e.points, e._id.value_or(""));
        const bool tied = !rows.empty() && rows.back().score == r.score;
        // Only neighbours are compared, so equal points must be adjacent. The current row is not
        // yet in `rows`: after 100, 90, 90 the 80 gets 3 + 1 = 4.
        r.setRank(tied ? rows.back().rank : static_cast<int>(rows.size()) + 1);
        rows.push_back(std::move(r));
    }
    return rows;
}

int coinsForPlace(int place, const BoardRules& rules) {
    if (place == 1) return rules.BONUS_COINS_1;
    if (place == 2) return rules.BONUS_COINS_2;
    return 0;
}

std::string missedWordsText(const std::vector<std::string>& words) {
    constexpr std::size_t kLineChars = 30, kLongestWord = 16;
    std::string line;
    for (const auto& w : words) {
        if (w.empty() || w.size() > kLongestWord) continue;  // a word, not something else
        std::string longer = line.empty() ? w : line + ", " + w;
        // The limit leaves out the ", ..." ending. A first word has at most 16 characters and
        // always fits, so `line` is not empty here.
        if (longer.size() > kLineChars) {
            line += ", ...";
            break;
        }
        line = std::move(longer);
    }
    return line.empty() ? "" : "The winner also found:\n" + line;
}

bool beatsBoardRecord(int score, int targetPoint) {
    return targetPoint > 0 && score > targetPoint;
}

ContestResult resultOf(const std::vector<RankInfo>& ranking, const std::string& playerId,
                       int localScore, int targetPoint, const BoardRules& rules) {
    ContestResult r;
    r.score = localScore;
    // Rows without an id store "", which an empty player id would otherwise match.
    if (!playerId.empty())
        for (const auto& row : ranking)
            if (row.id == playerId) {
                r.place = row.rank;
                r.score = row.score;
                break;
            }
    r.coins = r.place ? coinsForPlace(*r.place, rules) : 0;
    r.boardRecord = beatsBoardRecord(r.score, targetPoint);
    return r;
}

}  // namespace game::contest

/*
 * Holds the SQL of the two rankings and turns their first rows into RankRow values.
 * Ranking::readTop runs the table's `top` statement and hands the rows to rankRows. The condition
 * in each `ahead` spells out the same order as the ORDER BY of its `top`, so change them together,
 * or a player's counted place disagrees with the list.
 */
#include "server/store/Ranking.h"

#include <algorithm>

namespace server::store {

const RankingTable kClassicTable{
    0,
    "classic_results",
    "SELECT p.id, p.publicid, p.nickname, r.best_score "
    "FROM classic_results r JOIN players p ON p.id = r.player_id "
    "ORDER BY r.best_score DESC, r.best_seq, r.player_id LIMIT ?1",
    "SELECT total_score, best_score, best_seq FROM classic_results WHERE player_id = ?1",
    "SELECT player_id, best_score, best_seq FROM classic_results",
    "SELECT count(*) FROM classic_results WHERE best_score > ?1 OR (best_score = ?1 AND "
    "(best_seq < ?2 OR (best_seq = ?2 AND player_id < ?3)))",
};

// `one` selects points twice because the points shown are also the ranking score here; the classic
// table shows total_score but ranks by best_score.
const RankingTable kContestTable{
    1,
    "contest_points",
    "SELECT p.id, p.publicid, p.nickname, c.points FROM contest_points c "
    "JOIN players p ON p.id = c.player_id "
    "ORDER BY c.points DESC, c.reached_seq, c.player_id LIMIT ?1",
    "SELECT points, points, reached_seq FROM contest_points WHERE player_id = ?1",
    "SELECT player_id, points, reached_seq FROM contest_points",
    "SELECT count(*) FROM contest_points WHERE points > ?1 OR (points = ?1 AND "
    "(reached_seq < ?2 OR (reached_seq = ?2 AND player_id < ?3)))",
};

std::optional<std::vector<RankRow>> rankRows(const sql::Rows& rows) {
    if (!rows) return std::nullopt;
    std::vector<RankRow> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.push_back({rows.text(i, 0), rows.text(i, 1), rows.text(i, 2), rows.integer(i, 3)});
    return out;
}

std::optional<std::vector<RankRow>> Ranking::readTop(sql::Tx& tx, int limit) const {
    // Clamped because a negative LIMIT means no limit in SQLite and is an error in PostgreSQL.
    return rankRows(tx.run(table_.top, std::max(0, limit)));
}

}  // namespace server::store

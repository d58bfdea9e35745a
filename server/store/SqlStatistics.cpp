// A player's statistics, computed from what the store holds (the server is the truth, so a
// second device and the browser build see the same).
#include <algorithm>

#include "server/store/SqlStore.h"

namespace server::store {

using sql::Access;
using sql::Tx;

// Builds a player's statistics from several reads inside one Read transaction and copies them out
// only when all have succeeded. The player's row is checked first, so an unknown id gives NotFound
// while a known player without games gets zero contest figures and empty lists. Contest figures
// are computed from the result rows on each call; classic ones come from a stored summary row.
Found<PlayerStatistics> SqlStore::statistics(std::string_view id, int recent) {
    // Limits both recent lists: -5 becomes 0 and gives empty lists, 5000 becomes 1000.
    const int limit = std::clamp(recent, 0, 1000);
    return run(
        Access::Read, "statistics", Found<PlayerStatistics>{},
        [&](Tx& tx) -> Found<PlayerStatistics> {
            const auto known = tx.run("SELECT 1 FROM players WHERE id = ?1", id);
            if (!known) return {};
            if (known.empty()) return {Status::NotFound, {}};
            PlayerStatistics s;
            const auto contest = tx.run(
                "SELECT COUNT(*), COALESCE(MAX(score), 0), COALESCE(SUM(score), 0) "
                "FROM contest_results WHERE player_id = ?1",
                id);
            // Won: a closed cycle where no result beats the player's (a higher score, or the same
            // score reached earlier), as the winner's badge is given.
            const auto won = tx.run(
                "SELECT COUNT(*) FROM contest_results r JOIN contest_cycles c ON c.id = r.cycle_id "
                "WHERE r.player_id = ?1 AND c.finalized = 1 AND r.score > 0 AND NOT EXISTS("
                "SELECT 1 FROM contest_results o WHERE o.cycle_id = r.cycle_id AND "
                "(o.score > r.score OR (o.score = r.score AND o.reached_seq < r.reached_seq)))",
                id);
            const auto classic = tx.run(
                "SELECT games, best_score, total_score FROM classic_results WHERE player_id = ?1",
                id);
            const auto words = tx.run(
                "SELECT words FROM contest_results WHERE player_id = ?1 AND words <> ''", id);
            // Cycles still running are included, so the newest score may yet grow.
            const auto lastContest = tx.run(
                "SELECT r.score FROM contest_results r JOIN contest_cycles c ON c.id = r.cycle_id "
                "WHERE r.player_id = ?1 ORDER BY c.start_ms DESC LIMIT ?2",
                id, limit);
            const auto lastClassic = tx.run(
                "SELECT score FROM classic_scores WHERE player_id = ?1 ORDER BY game_number DESC "
                "LIMIT ?2",
                id, limit);
            if (!contest || !won || !classic || !words || !lastContest || !lastClassic) return {};
            // COUNT without GROUP BY always yields one row, so these two results need no check for
            // being empty; the classic summary below can be missing.
            s.contestPlayed = contest.integer(0, 0);
            s.contestBest = contest.integer(0, 1);
            s.contestTotal = contest.integer(0, 2);
            s.contestWon = won.integer(0, 0);
            if (!classic.empty()) {
                s.classicPlayed = classic.integer(0, 0);
                s.classicBest = classic.integer(0, 1);
                s.classicTotal = classic.integer(0, 2);
            }
            // Each entry is one cycle's word list as stored, not yet split into words.
            for (std::size_t i = 0; i < words.size(); ++i)
                s.contestWordLists.push_back(words.text(i, 0));
            // The query takes the newest first so that LIMIT keeps the latest; walking backwards
            // puts the oldest first, so 9, 8, 7 comes out as 7, 8, 9. Testing before the decrement
            // takes effect keeps the unsigned index right for an empty result.
            for (std::size_t i = lastContest.size(); i-- > 0;)
                s.recentContestScores.push_back(lastContest.integer(i, 0));
            for (std::size_t i = lastClassic.size(); i-- > 0;)
                s.recentClassicScores.push_back(lastClassic.integer(i, 0));
            return {Status::Ok, std::move(s)};
        });
}

}  // namespace server::store

// Closing a contest cycle: its badges, the board's record and every player's contest points,
// given once.
#include "server/store/SqlStore.h"
#include "server/store/StoreRules.h"

namespace server::store {

using sql::Access;
using sql::Tx;

Found<CycleSummary> SqlStore::finalizeCycle(std::int64_t cycleId, std::size_t boardWordCount,
                                            const std::unordered_set<std::string>* shownWords) {
    return run(
        Access::Write, "closing a cycle", Found<CycleSummary>{},
        [&](Tx& tx) -> Found<CycleSummary> {
            // The first server to close the cycle holds its row; any other waits here and then
            // finds it finalized.
            const auto cycleRow =
                tx.lockRow(sql::Lock::Update,
                           "SELECT letters, finalized FROM contest_cycles WHERE id = ?1", cycleId);
            if (!cycleRow) return {};
            if (cycleRow.empty() || cycleRow.integer(0, 1) != 0) return {Status::NotFound, {}};
            const std::string letters = cycleRow.text(0, 0);
            const auto rows = tx.run(
                "SELECT player_id, score, word_count, keyword_seq, words FROM contest_results "
                "WHERE cycle_id = ?1 ORDER BY score DESC, reached_seq",
                cycleId);
            if (!rows) return {};
            std::vector<rules::CycleResult> results;  // ranking order
            results.reserve(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i)
                results.push_back(rules::cycleResult(rows.text(i, 0), rows.integer(i, 1),
                                                     rows.integer(i, 2), rows.optionalInteger(i, 3),
                                                     rows.text(i, 4), shownWords));
            CycleSummary summary = rules::summarize(results, boardWordCount);
            if (!summary.master.empty()) {
                const auto record =
                    tx.lockRow(sql::Lock::Update,
                               "SELECT best_score FROM board_records WHERE letters = ?1", letters);
                if (!record) return {};
                summary.boardRecord = record.empty() || summary.winnerScore > record.integer(0, 0);
            }
            const auto bump = [&](const char* sql, const std::string& player) {
                return static_cast<bool>(tx.run(sql, player));
            };
            if (!summary.hunter.empty() &&
                !bump("UPDATE players SET huntercount = huntercount + 1 WHERE id = ?1",
                      summary.hunter))
                return {};
            if (!summary.master.empty() &&
                !bump("UPDATE players SET mastercount = mastercount + 1 WHERE id = ?1",
                      summary.master))
                return {};
            for (const auto& player : summary.legends)
                if (!bump("UPDATE players SET legendcount = legendcount + 1 WHERE id = ?1", player))
                    return {};
            if (summary.boardRecord &&
                (!bump("UPDATE players SET boardrecordcount = boardrecordcount + 1 WHERE id = ?1",
                       summary.master) ||
                 !tx.run("INSERT INTO board_records(letters, best_score, player_id, cycle_id) "
                         "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(letters) DO UPDATE SET "
                         "best_score = excluded.best_score, player_id = excluded.player_id, "
                         "cycle_id = excluded.cycle_id",
                         letters, summary.winnerScore, summary.master, cycleId)))
                return {};
            // Contest points: every player's cycle score is added; the ranking order of this cycle
            // decides who of two players with equal totals reached them first.
            std::vector<RankMove> moves;
            for (const auto& r : results) {
                if (r.score <= 0) continue;
                const auto seq = nextCounterIn(tx, "contest_seq");
                if (!seq) return {};
                const auto before =
                    tx.lockRow(sql::Lock::Update,
                               "SELECT points FROM contest_points WHERE player_id = ?1", r.id);
                if (!before) return {};
                RankMove move{r.id, std::nullopt, r.score, *seq};
                if (!before.empty()) {
                    move.before = before.integer(0, 0);
                    move.score += *move.before;
                }
                if (!tx.run("INSERT INTO contest_points(player_id, points, reached_seq) "
                            "VALUES(?1, ?2, ?3) ON CONFLICT(player_id) DO UPDATE SET "
                            "points = excluded.points, reached_seq = excluded.reached_seq",
                            r.id, move.score, move.seq))
                    return {};
                moves.push_back(std::move(move));
            }
            if (!contest_->moved(tx, moves) ||
                !tx.run("UPDATE contest_cycles SET finalized = 1 WHERE id = ?1", cycleId))
                return {};
            return {Status::Ok, std::move(summary)};
        });
}

}  // namespace server::store

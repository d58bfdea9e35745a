// Closing a contest cycle: its badges, the board's record and every player's contest points,
// given once, in a few statements over the whole cycle (never a round trip per player).
#include <string>

#include "server/store/SqlStore.h"
#include "server/store/StoreRules.h"

namespace server::store {

using sql::Access;
using sql::Tx;

namespace {

// Every legend of the cycle in one statement, their ids bound as one list.
bool giveLegends(Tx& tx, const std::vector<std::string>& legends) {
    if (legends.empty()) return true;
    static const std::string kStatements[] = {
        std::string("UPDATE players SET legendcount = legendcount + 1 WHERE id IN (") +
            sql::textListRows(sql::Dialect::Sqlite) + ")",
        std::string("UPDATE players SET legendcount = legendcount + 1 WHERE id IN (") +
            sql::textListRows(sql::Dialect::Postgres) + ")",
    };
    const auto& statement = kStatements[tx.dialect() == sql::Dialect::Sqlite ? 0 : 1];
    return static_cast<bool>(tx.run(statement.c_str(), sql::jsonTextArray(legends)));
}

}  // namespace

Found<CycleSummary> SqlStore::finalizeCycle(std::int64_t cycleId, std::size_t boardWordCount,
                                            const std::unordered_set<std::string>* shownWords) {
    return run(
        Access::Write, "closing a cycle", Found<CycleSummary>{},
        [&](Tx& tx) -> Found<CycleSummary> {
            // A close of many players may take longer than an ordinary statement is given.
            if (!tx.allowLongStatements()) return {};
            // The first server to close the cycle claims its row; any other waits here and
            // then finds it finalized.
            const auto cycleRow =
                tx.lockRow(sql::Lock::Update,
                           "SELECT letters, finalized FROM contest_cycles WHERE id = ?1", cycleId);
            if (!cycleRow) return {};
            if (cycleRow.empty() || cycleRow.integer(0, 1) != 0) return {Status::NotFound, {}};
            const std::string letters = cycleRow.text(0, 0);

            CycleSummary summary;
            const auto count = tx.run(
                "SELECT count(*), coalesce(sum(CASE WHEN score > 0 THEN 1 ELSE 0 END), 0) "
                "FROM contest_results WHERE cycle_id = ?1",
                cycleId);
            if (!count || count.empty()) return {};
            summary.players = static_cast<std::size_t>(count.integer(0, 0));
            const std::int64_t scoring = count.integer(0, 1);
            // The hunter found the keyword first; the master has the best score, reached first.
            const auto hunter = tx.run(
                "SELECT player_id FROM contest_results WHERE cycle_id = ?1 AND keyword_seq IS NOT "
                "NULL ORDER BY keyword_seq LIMIT 1",
                cycleId);
            const auto master = tx.run(
                "SELECT player_id, score FROM contest_results WHERE cycle_id = ?1 AND score > 0 "
                "ORDER BY score DESC, reached_seq LIMIT 1",
                cycleId);
            if (!hunter || !master) return {};
            if (!hunter.empty()) summary.hunter = hunter.text(0, 0);
            if (!master.empty()) {
                summary.master = master.text(0, 0);
                summary.winnerScore = master.integer(0, 1);
            }
            // Legends found every word: only players with at least as many words (shown and
            // extra) can have, so only their words are read; with `shownWords`, only those count.
            if (boardWordCount > 0) {
                const auto candidates = tx.run(
                    "SELECT player_id, words, word_count FROM contest_results "
                    "WHERE cycle_id = ?1 AND word_count >= ?2 ORDER BY score DESC, reached_seq",
                    cycleId, boardWordCount);
                if (!candidates) return {};
                for (std::size_t i = 0; i < candidates.size(); ++i) {
                    if (rules::wordsTowardsAll(candidates.text(i, 1), candidates.integer(i, 2),
                                               shownWords) >=
                        static_cast<std::int64_t>(boardWordCount))
                        summary.legends.push_back(candidates.text(i, 0));
                }
            }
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
            if (!giveLegends(tx, summary.legends)) return {};
            if (summary.boardRecord &&
                (!bump("UPDATE players SET boardrecordcount = boardrecordcount + 1 WHERE id = ?1",
                       summary.master) ||
                 !tx.run("INSERT INTO board_records(letters, best_score, player_id, cycle_id) "
                         "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(letters) DO UPDATE SET "
                         "best_score = excluded.best_score, player_id = excluded.player_id, "
                         "cycle_id = excluded.cycle_id",
                         letters, summary.winnerScore, summary.master, cycleId)))
                return {};

            // Contest points: every player's cycle score is added, in one statement. The moments
            // are a block of the sequence taken in this cycle's ranking order, which decides who
            // of two players with equal totals reached them first.
            if (scoring > 0) {
                const auto last = nextCounterIn(tx, "contest_seq", scoring);
                if (!last) return {};
                if (!contest_->beforeCyclePoints(tx, cycleId) ||
                    !tx.run("INSERT INTO contest_points(player_id, points, reached_seq) "
                            "SELECT player_id, score, ?2 + row_number() OVER "
                            "(ORDER BY score DESC, reached_seq) FROM contest_results "
                            "WHERE cycle_id = ?1 AND score > 0 "
                            "ON CONFLICT(player_id) DO UPDATE SET "
                            "points = contest_points.points + excluded.points, "
                            "reached_seq = excluded.reached_seq",
                            cycleId, *last - scoring) ||
                    !contest_->afterCyclePoints(tx, cycleId))
                    return {};
            }
            if (!tx.run("UPDATE contest_cycles SET finalized = 1 WHERE id = ?1", cycleId))
                return {};
            return {Status::Ok, std::move(summary)};
        });
}

}  // namespace server::store

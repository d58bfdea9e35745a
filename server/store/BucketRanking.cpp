#include "server/store/BucketRanking.h"

#include <map>
#include <string>

#include "server/store/StoreRules.h"

namespace server::store {
namespace {

// The coarse bucket of `expr` (an SQL integer): its score divided by kCoarseSpan, rounded
// down.
std::string coarseOf(const std::string& expr) {
    const std::string span = std::to_string(BucketRanking::kCoarseSpan);
    return "(" + expr + " / " + span + " - CASE WHEN " + expr + " % " + span +
           " < 0 THEN 1 ELSE 0 END)";
}

// Points shown and rank of the player ?1: the coarse buckets above the player's, the fine
// buckets above the player's score within its coarse bucket, and the players tied with them
// who reached the score first.
std::string standingOf(int number, const char* table, const char* score, const char* seq) {
    const std::string fine = std::to_string(number);
    const std::string coarse = std::to_string(number + BucketRanking::kCoarse);
    const std::string own = std::string("r.") + score;
    const std::string ownCoarse = coarseOf(own);
    return std::string("SELECT ") +
           (number == kClassicTable.number ? "r.total_score" : "r.points") +
           ", 1 + "
           "(SELECT coalesce(sum(b.players), 0)::bigint FROM rank_buckets b "
           " WHERE b.ranking = " +
           coarse + " AND b.score > " + ownCoarse +
           ") + "
           "(SELECT coalesce(sum(b.players), 0)::bigint FROM rank_buckets b "
           " WHERE b.ranking = " +
           fine + " AND b.score > " + own + " AND b.score < (" + ownCoarse + " + 1) * " +
           std::to_string(BucketRanking::kCoarseSpan) +
           ") + "
           "(SELECT count(*) FROM " +
           table + " t WHERE t." + score + " = " + own +
           " AND "
           " (t." +
           seq + " < r." + seq + " OR (t." + seq + " = r." + seq +
           " AND t.player_id < r.player_id))) "
           "FROM " +
           table + " r WHERE r.player_id = ?1";
}

}  // namespace

std::int64_t BucketRanking::coarse(std::int64_t score) {
    const std::int64_t q = score / kCoarseSpan;
    return score % kCoarseSpan < 0 ? q - 1 : q;
}

std::string BucketRanking::fillCoarseBuckets() {
    return "DELETE FROM rank_buckets WHERE ranking >= " + std::to_string(kCoarse) +
           "; INSERT INTO rank_buckets(ranking, score, players) "
           "SELECT ranking + " +
           std::to_string(kCoarse) + ", " + coarseOf("score") +
           ", sum(players) FROM rank_buckets WHERE ranking < " + std::to_string(kCoarse) +
           " GROUP BY 1, 2 HAVING sum(players) <> 0";
}

BucketRanking::BucketRanking(const RankingTable& table)
    : Ranking(table),
      standing_(table.number == kClassicTable.number
                    ? standingOf(table.number, "classic_results", "best_score", "best_seq")
                    : standingOf(table.number, "contest_points", "points", "reached_seq")) {}

bool BucketRanking::moved(sql::Tx& tx, const std::vector<RankMove>& moves) {
    // Ascending (ranking, score) order (std::map), which every transaction shares: the fine
    // buckets, then the coarse ones.
    std::map<std::pair<int, std::int64_t>, std::int64_t> deltas;
    const int fine = table().number, coarseRanking = table().number + kCoarse;
    const auto add = [&](std::int64_t score, std::int64_t delta) {
        deltas[{fine, score}] += delta;
        deltas[{coarseRanking, coarse(score)}] += delta;
    };
    for (const RankMove& m : moves) {
        if (m.before == m.score) continue;
        if (m.before) add(*m.before, -1);
        add(m.score, 1);
    }
    // Every bucket in one statement (a batch of submits moves many): a JSON array of
    // [ranking, score, change], applied in the array's order.
    std::string changes = "[";
    for (const auto& [bucket, delta] : deltas) {
        if (delta == 0) continue;
        if (changes.size() > 1) changes += ',';
        changes += '[' + std::to_string(bucket.first) + ',' + std::to_string(bucket.second) + ',' +
                   std::to_string(delta) + ']';
    }
    changes += ']';
    if (changes.size() == 2) return true;
    return static_cast<bool>(
        tx.run("INSERT INTO rank_buckets(ranking, score, players) "
               "SELECT CAST(d.e->>0 AS smallint), CAST(d.e->>1 AS bigint), "
               "CAST(d.e->>2 AS bigint) "
               "FROM json_array_elements(CAST(?1 AS json)) WITH ORDINALITY AS d(e, n) "
               "ORDER BY d.n "
               "ON CONFLICT(ranking, score) DO UPDATE SET "
               "players = rank_buckets.players + excluded.players",
               changes));
}

bool BucketRanking::beforeCyclePoints(sql::Tx& tx, std::int64_t cycleId) {
    // Every scoring player of the cycle leaves the bucket of their points (if they had any)
    // for the bucket of their points plus the cycle's score, in the fine and in the coarse
    // buckets; all buckets in one statement, in ascending (ranking, score) order.
    return static_cast<bool>(
        tx.run(("WITH moved AS ("
                " SELECT c.points AS score, -1 AS players FROM contest_results r "
                " JOIN contest_points c ON c.player_id = r.player_id "
                " WHERE r.cycle_id = ?1 AND r.score > 0 "
                " UNION ALL "
                " SELECT coalesce(c.points, 0) + r.score, 1 FROM contest_results r "
                " LEFT JOIN contest_points c ON c.player_id = r.player_id "
                " WHERE r.cycle_id = ?1 AND r.score > 0) "
                "INSERT INTO rank_buckets(ranking, score, players) "
                "SELECT g.ranking, g.score, g.players FROM ("
                " SELECT CAST(?2 AS smallint) AS ranking, m.score, sum(m.players) AS players "
                " FROM moved m GROUP BY m.score "
                " UNION ALL "
                " SELECT CAST(?3 AS smallint), " +
                coarseOf("m.score") +
                ", sum(m.players) FROM moved m GROUP BY 2) g "
                "WHERE g.players <> 0 ORDER BY g.ranking, g.score "
                "ON CONFLICT(ranking, score) DO UPDATE SET "
                "players = rank_buckets.players + excluded.players")
                   .c_str(),
               cycleId, table().number, table().number + kCoarse));
}

std::optional<std::vector<RankRow>> BucketRanking::top(sql::Database& db, int limit) {
    return db.run(sql::Access::Read, "ranking", std::optional<std::vector<RankRow>>{},
                  [&](sql::Tx& tx) { return readTop(tx, limit); });
}

Found<Standing> BucketRanking::standing(sql::Database& db, std::string_view id) {
    return db.run(
        sql::Access::Read, "rank", Found<Standing>{}, [&](sql::Tx& tx) -> Found<Standing> {
            const auto rows = tx.run(standing_.c_str(), id);
            if (!rows) return {};
            if (rows.empty()) return {Status::NotFound, {}};
            return {Status::Ok, {rules::clampInt(rows.integer(0, 1)), rows.integer(0, 0)}};
        });
}

}  // namespace server::store

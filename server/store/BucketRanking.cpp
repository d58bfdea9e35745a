#include "server/store/BucketRanking.h"

#include <map>
#include <string>

#include "server/store/StoreRules.h"

namespace server::store {
namespace {

constexpr const char* kClassicStanding =
    "SELECT r.total_score, 1 + "
    "(SELECT coalesce(sum(b.players), 0)::bigint FROM rank_buckets b "
    " WHERE b.ranking = 0 AND b.score > r.best_score) + "
    "(SELECT count(*) FROM classic_results t WHERE t.best_score = r.best_score AND "
    " (t.best_seq < r.best_seq OR (t.best_seq = r.best_seq AND t.player_id < r.player_id))) "
    "FROM classic_results r WHERE r.player_id = ?1";
constexpr const char* kContestStanding =
    "SELECT c.points, 1 + "
    "(SELECT coalesce(sum(b.players), 0)::bigint FROM rank_buckets b "
    " WHERE b.ranking = 1 AND b.score > c.points) + "
    "(SELECT count(*) FROM contest_points t WHERE t.points = c.points AND "
    " (t.reached_seq < c.reached_seq OR "
    "  (t.reached_seq = c.reached_seq AND t.player_id < c.player_id))) "
    "FROM contest_points c WHERE c.player_id = ?1";

}  // namespace

BucketRanking::BucketRanking(const RankingTable& table)
    : Ranking(table),
      standing_(table.number == kClassicTable.number ? kClassicStanding : kContestStanding) {}

bool BucketRanking::moved(sql::Tx& tx, const std::vector<RankMove>& moves) {
    // Ascending score order (std::map), which every transaction shares.
    std::map<std::int64_t, std::int64_t> deltas;
    for (const RankMove& m : moves) {
        if (m.before == m.score) continue;
        if (m.before) deltas[*m.before] -= 1;
        deltas[m.score] += 1;
    }
    // Every bucket in one statement (a batch of submits moves many): a JSON array of
    // [score, change], applied in the array's order.
    std::string changes = "[";
    for (const auto& [score, delta] : deltas) {
        if (delta == 0) continue;
        if (changes.size() > 1) changes += ',';
        changes += '[' + std::to_string(score) + ',' + std::to_string(delta) + ']';
    }
    changes += ']';
    if (changes.size() == 2) return true;
    return static_cast<bool>(
        tx.run("INSERT INTO rank_buckets(ranking, score, players) "
               "SELECT ?1, CAST(d.e->>0 AS bigint), CAST(d.e->>1 AS bigint) "
               "FROM json_array_elements(CAST(?2 AS json)) WITH ORDINALITY AS d(e, n) "
               "ORDER BY d.n "
               "ON CONFLICT(ranking, score) DO UPDATE SET "
               "players = rank_buckets.players + excluded.players",
               table().number, changes));
}

bool BucketRanking::beforeCyclePoints(sql::Tx& tx, std::int64_t cycleId) {
    // Every scoring player of the cycle leaves the bucket of their points (if they had any)
    // for the bucket of their points plus the cycle's score; all buckets in one statement, in
    // ascending score order.
    return static_cast<bool>(
        tx.run("INSERT INTO rank_buckets(ranking, score, players) "
               "SELECT ?2, moved.score, sum(moved.players) FROM ("
               " SELECT c.points AS score, -1 AS players FROM contest_results r "
               " JOIN contest_points c ON c.player_id = r.player_id "
               " WHERE r.cycle_id = ?1 AND r.score > 0 "
               " UNION ALL "
               " SELECT coalesce(c.points, 0) + r.score, 1 FROM contest_results r "
               " LEFT JOIN contest_points c ON c.player_id = r.player_id "
               " WHERE r.cycle_id = ?1 AND r.score > 0) moved "
               "GROUP BY moved.score HAVING sum(moved.players) <> 0 ORDER BY moved.score "
               "ON CONFLICT(ranking, score) DO UPDATE SET "
               "players = rank_buckets.players + excluded.players",
               cycleId, table().number));
}

std::optional<std::vector<RankRow>> BucketRanking::top(sql::Database& db, int limit) {
    return db.run(sql::Access::Read, "ranking", std::optional<std::vector<RankRow>>{},
                  [&](sql::Tx& tx) { return readTop(tx, limit); });
}

Found<Standing> BucketRanking::standing(sql::Database& db, std::string_view id) {
    return db.run(
        sql::Access::Read, "rank", Found<Standing>{}, [&](sql::Tx& tx) -> Found<Standing> {
            const auto rows = tx.run(standing_, id);
            if (!rows) return {};
            if (rows.empty()) return {Status::NotFound, {}};
            return {Status::Ok, {rules::clampInt(rows.integer(0, 1)), rows.integer(0, 0)}};
        });
}

}  // namespace server::store

#pragma once
// The PostgreSQL store's rankings (see Ranking.h): rank_buckets(ranking, score, players)
// counts the players at each score, changed in the same transaction as every score. A rank
// is the sum of the buckets above the player's score plus the players tied with them who
// reached it first (an index range), read in one statement, so from one snapshot. Its cost
// grows with the number of distinct scores, not of players: with a million players it stays
// a few hundred rows of the bucket index, where counting the players ahead would read up to
// a million index entries. Buckets are changed in ascending score order, so two transactions
// never wait on each other in a circle.
//
// Two levels: besides a bucket per score (ranking = the ranking's number), a coarse bucket
// per kCoarseSpan scores (ranking = the number + kCoarse, score = the score / kCoarseSpan,
// rounded down), so that a rank sums the coarse buckets above the player's and the fine ones
// above the player's score within it: about range / kCoarseSpan + kCoarseSpan rows instead
// of one per distinct score above the player (2,500 on average for scores of 0 to 4,999,
// 0.17 ms of the database's time for every classic submit).
#include <string>

#include "server/store/Ranking.h"

namespace server::store {

class BucketRanking final : public Ranking {
  public:
    static constexpr int kCoarse = 2;
    static constexpr std::int64_t kCoarseSpan = 100;
    // The coarse bucket of `score`.
    static std::int64_t coarse(std::int64_t score);
    // SQL text that makes the coarse buckets again from the fine ones (a database written
    // before they were kept).
    static std::string fillCoarseBuckets();

    explicit BucketRanking(const RankingTable& table);

    bool moved(sql::Tx& tx, const std::vector<RankMove>& moves) override;
    bool beforeCyclePoints(sql::Tx& tx, std::int64_t cycleId) override;
    void renamed(sql::Tx&, std::string_view) override {}
    std::optional<std::vector<RankRow>> top(sql::Database& db, int limit) override;
    Found<Standing> standing(sql::Database& db, std::string_view id) override;

  private:
    const std::string standing_;  // points shown, rank of the player ?1
};

}  // namespace server::store

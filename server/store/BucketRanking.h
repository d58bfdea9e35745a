#pragma once
// The PostgreSQL store's rankings (see Ranking.h): rank_buckets(ranking, score, players)
// counts the players at each score, changed in the same transaction as every score. A rank
// is the sum of the buckets above the player's score plus the players tied with them who
// reached it first (an index range), read in one statement, so from one snapshot. Its cost
// grows with the number of distinct scores, not of players: with a million players it stays
// a few hundred rows of the bucket index, where counting the players ahead would read up to
// a million index entries. Buckets are changed in ascending score order, so two transactions
// never wait on each other in a circle.
#include "server/store/Ranking.h"

namespace server::store {

class BucketRanking final : public Ranking {
  public:
    explicit BucketRanking(const RankingTable& table);

    bool moved(sql::Tx& tx, const std::vector<RankMove>& moves) override;
    bool beforeCyclePoints(sql::Tx& tx, std::int64_t cycleId) override;
    void renamed(sql::Tx&, std::string_view) override {}
    std::optional<std::vector<RankRow>> top(sql::Database& db, int limit) override;
    Found<Standing> standing(sql::Database& db, std::string_view id) override;

  private:
    const char* standing_;  // points shown, rank of the player ?1
};

}  // namespace server::store

#pragma once
// The SQLite store's rankings (see Ranking.h): the place of every player held in memory
// (RankIndex), loaded from the table on open and changed after each commit that moves a
// score, so a rank costs O(log n); and the first rows as last read, read again only after a
// change that can move them. One process per file: another process's writes would not reach
// the index.
//
// Thread safety: every method may be called from any thread. The store applies committed
// moves in commit order (under its writer's lock).
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "server/store/RankIndex.h"
#include "server/store/Ranking.h"

namespace server::store {

// The first rows of a ranking that are kept between reads: what the leaderboards show.
inline constexpr int kKeptTopRows = 50;

class IndexRanking final : public Ranking {
  public:
    explicit IndexRanking(const RankingTable& table) : Ranking(table) {}

    // Fills the index from the table (on open). False on a failure.
    bool load(sql::Database& db);

    bool moved(sql::Tx& tx, const std::vector<RankMove>& moves) override;
    bool afterCyclePoints(sql::Tx& tx, std::int64_t cycleId) override;
    void renamed(sql::Tx& tx, std::string_view id) override;
    std::optional<std::vector<RankRow>> top(sql::Database& db, int limit) override;
    Found<Standing> standing(sql::Database& db, std::string_view id) override;

  private:
    void apply(const std::vector<RankMove>& moves);
    // Drops the kept first rows (after a change that may move them).
    void forgetTop();
    bool inTop(const std::string& id);

    std::shared_mutex indexMutex_;
    RankIndex index_;  // guarded by indexMutex_
    std::mutex topMutex_;
    // Counts the changes that may have moved the first rows; a read of them is kept only
    // when no change came while it ran.
    std::uint64_t topVersion_ = 0;
    std::shared_ptr<const std::vector<RankRow>> topRows_;  // kKeptTopRows or all ranked
};

}  // namespace server::store

#pragma once
// The SQLite store's rankings (see Ranking.h): the place of every player held in memory
// (RankIndex), built from the table after open and changed after each commit that moves a
// score, so a rank costs O(log n); and the first rows as last read, read again only after a
// change that can move them. One process per file: another process's writes would not reach
// the index.
//
// The index is built by build(), in the background, so that a server with a million players
// listens at once: until it is built, a rank is counted from the table (the rows ahead of
// the player) and every committed move is kept, to be replayed on the index once it is
// built. The build reads the table from one snapshot that begins after the keeping began, so
// every move it does not see is among those kept; replaying moves it did see sets the same
// scores again, in commit order, which leaves each player's last one.
//
// Thread safety: every method may be called from any thread. The store applies committed
// moves in commit order (under its writer's lock), a transaction's all at once.
#include <atomic>
#include <cstdint>
#include <functional>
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

    // Builds the index from the table and puts it to use, with the moves committed meanwhile.
    // `built`, when given, is called after the table was read and before the index is put to
    // use (tests hold the build there). False on a failure (the index stays unbuilt).
    bool build(sql::Database& db, const std::function<void()>& built = {});
    // Whether build() has put the index to use.
    bool ready() const { return ready_.load(std::memory_order_acquire); }

    bool moved(sql::Tx& tx, const std::vector<RankMove>& moves) override;
    // Puts the moves of the transaction just committed into the index, all at once (a batch
    // of many submits takes the index's lock once). The store calls it after each commit,
    // under its writer's lock.
    void publishCommitted();
    bool afterCyclePoints(sql::Tx& tx, std::int64_t cycleId) override;
    void renamed(sql::Tx& tx, std::string_view id) override;
    std::optional<std::vector<RankRow>> top(sql::Database& db, int limit) override;
    Found<Standing> standing(sql::Database& db, std::string_view id) override;

  private:
    void apply(const std::vector<RankMove>& moves);
    // Drops the kept first rows (after a change that may move them).
    void forgetTop();
    bool inTop(const std::string& id);
    // The index for reading. Inside a NoWaitScope only when free at once (else WouldWait):
    // after a cycle closes, the moves of all its players are put in under one hold.
    std::shared_lock<std::shared_mutex> readIndex();

    std::shared_mutex indexMutex_;
    RankIndex index_;  // guarded by indexMutex_
    // Until the index is built: the moves committed since the build began, in commit order
    // (guarded by indexMutex_).
    std::vector<RankMove> unbuiltMoves_;
    std::atomic<bool> ready_{false};  // set under indexMutex_
    // The moves of the transaction that just committed, gathered by its after-commit work
    // (touched only under the store's writer's lock).
    std::vector<RankMove> committed_;
    std::mutex topMutex_;
    // Counts the changes that may have moved the first rows; a read of them is kept only
    // when no change came while it ran.
    std::uint64_t topVersion_ = 0;
    std::shared_ptr<const std::vector<RankRow>> topRows_;  // kKeptTopRows or all ranked
};

}  // namespace server::store

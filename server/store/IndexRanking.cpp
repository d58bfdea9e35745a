#include "server/store/IndexRanking.h"

#include <algorithm>

#include "server/store/NoWait.h"
#include "server/store/StoreRules.h"

namespace server::store {
namespace {

// Whether a rank (0: not ranked) is among the kept first rows.
bool inKeptRows(std::int64_t rank) {
    return rank > 0 && rank <= kKeptTopRows;
}

}  // namespace

bool IndexRanking::build(sql::Database& db, const std::function<void()>& built) {
    RankIndex fresh;
    const bool read = db.transact(sql::Access::Read, table().table, [&](sql::Tx& tx) {
        const auto rows = tx.run(table().all);
        if (!rows) return;
        for (std::size_t i = 0; i < rows.size(); ++i)
            fresh.set(rows.text(i, 0), rows.integer(i, 1), rows.integer(i, 2));
    });
    if (!read) return false;
    if (built) built();
    {
        std::unique_lock lock(indexMutex_);
        for (const RankMove& m : unbuiltMoves_) fresh.set(m.id, m.score, m.seq);
        // Moving the map keeps its entries where they are, so the index's keys stay valid.
        index_ = std::move(fresh);
        std::vector<RankMove>().swap(unbuiltMoves_);
        ready_.store(true, std::memory_order_release);
    }
    forgetTop();
    return true;
}

bool IndexRanking::moved(sql::Tx& tx, const std::vector<RankMove>& moves) {
    // Gathered only once committed: a move of a savepoint rolled back never arrives.
    if (!moves.empty())
        tx.afterCommit(
            [this, moves] { committed_.insert(committed_.end(), moves.begin(), moves.end()); });
    return true;
}

void IndexRanking::publishCommitted() {
    if (committed_.empty()) return;
    apply(committed_);
    committed_.clear();
}

bool IndexRanking::afterCyclePoints(sql::Tx& tx, std::int64_t cycleId) {
    // The new points of the cycle's scoring players, as they enter the index once committed.
    const auto rows = tx.run(
        "SELECT c.player_id, c.points, c.reached_seq FROM contest_results r "
        "JOIN contest_points c ON c.player_id = r.player_id "
        "WHERE r.cycle_id = ?1 AND r.score > 0",
        cycleId);
    if (!rows) return false;
    std::vector<RankMove> moves;
    moves.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        moves.push_back({rows.text(i, 0), std::nullopt, rows.integer(i, 1), rows.integer(i, 2)});
    return moved(tx, moves);
}

void IndexRanking::apply(const std::vector<RankMove>& moves) {
    bool moved = false;
    {
        std::unique_lock lock(indexMutex_);
        if (!ready_.load(std::memory_order_relaxed)) {
            // Kept for the index being built; the first rows may have moved.
            unbuiltMoves_.insert(unbuiltMoves_.end(), moves.begin(), moves.end());
            moved = true;
        }
        for (const RankMove& m : moves) {
            if (!ready_.load(std::memory_order_relaxed)) break;
            // A player who enters the first rows, or moves within or out of them, changes them.
            moved = moved || inKeptRows(index_.rankOf(m.id));
            index_.set(m.id, m.score, m.seq);
            moved = moved || inKeptRows(index_.rankOf(m.id));
        }
    }
    if (moved) forgetTop();
}

void IndexRanking::renamed(sql::Tx& tx, std::string_view id) {
    tx.afterCommit([this, player = std::string(id)] {
        if (inTop(player)) forgetTop();
    });
}

void IndexRanking::forgetTop() {
    std::lock_guard lock(topMutex_);
    ++topVersion_;
    topRows_.reset();
}

std::shared_lock<std::shared_mutex> IndexRanking::readIndex() {
    if (NoWaitScope::current() == nullptr) return std::shared_lock(indexMutex_);
    std::shared_lock lock(indexMutex_, std::try_to_lock);
    if (!lock.owns_lock()) throw WouldWait();
    return lock;
}

bool IndexRanking::inTop(const std::string& id) {
    const auto lock = readIndex();
    // Unbuilt: anyone may be among the first rows.
    return !ready_.load(std::memory_order_relaxed) || inKeptRows(index_.rankOf(id));
}

std::optional<std::vector<RankRow>> IndexRanking::top(sql::Database& db, int limit) {
    using Rows = std::optional<std::vector<RankRow>>;
    const auto wanted = static_cast<std::size_t>(std::max(0, limit));
    if (wanted > static_cast<std::size_t>(kKeptTopRows))
        return db.run(sql::Access::Read, "ranking", Rows{},
                      [&](sql::Tx& tx) { return readTop(tx, limit); });
    const auto firstOf = [wanted](const std::vector<RankRow>& rows) {
        return std::vector<RankRow>(
            rows.begin(),
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, rows.size())));
    };
    std::shared_ptr<const std::vector<RankRow>> kept;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(topMutex_);
        kept = topRows_;
        version = topVersion_;
    }
    if (kept) return firstOf(*kept);
    auto rows = db.run(sql::Access::Read, "ranking", Rows{},
                       [&](sql::Tx& tx) { return readTop(tx, kKeptTopRows); });
    if (!rows) return std::nullopt;
    kept = std::make_shared<const std::vector<RankRow>>(std::move(*rows));
    {
        // Kept only when nothing changed the rows since the read began: a change committed
        // meanwhile has forgotten them and counted.
        std::lock_guard lock(topMutex_);
        if (topVersion_ == version) topRows_ = kept;
    }
    return firstOf(*kept);
}

Found<Standing> IndexRanking::standing(sql::Database& db, std::string_view id) {
    return db.run(
        sql::Access::Read, "rank", Found<Standing>{}, [&](sql::Tx& tx) -> Found<Standing> {
            const auto row = tx.run(table().one, id);
            if (!row) return {};
            if (row.empty()) return {Status::NotFound, {}};
            const std::int64_t points = row.integer(0, 0);
            std::int64_t rank = 0;
            {
                const auto lock = readIndex();
                if (ready_.load(std::memory_order_relaxed)) rank = index_.rankOf(std::string(id));
            }
            if (rank > 0) return {Status::Ok, {rules::clampInt(rank), points}};
            // The index is not built yet, or does not hold the player (more players than it
            // holds): count the rows ahead.
            const auto ahead = tx.run(table().ahead, row.integer(0, 1), row.integer(0, 2), id);
            if (!ahead || ahead.empty()) return {};
            return {Status::Ok, {rules::clampInt(ahead.integer(0, 0) + 1), points}};
        });
}

}  // namespace server::store

#pragma once
// One ranking of players (the classic best scores, the contest points), as the store's
// operations see it: told of every change of a player's score inside the transaction that
// makes it, asked for its first rows and for one player's place. Two implementations:
// - IndexRanking (SQLite): every place held in memory (RankIndex), the first rows kept
//   between reads; one process per file.
// - BucketRanking (PostgreSQL): a table of how many players stand at each score, kept in the
//   same transactions as the scores, so that any number of processes share it.
// Order: score, highest first; then the moment the score was reached (its sequence number,
// earlier first); then the player id.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/GameStore.h"
#include "server/store/Sql.h"

namespace server::store {

// The table a ranking reads and the statements both implementations share.
struct RankingTable {
    int number;         // the ranking's number (rank_buckets.ranking on PostgreSQL)
    const char* table;  // its name, for messages
    const char* top;    // id, publicid, nickname, score of the first ?1 rows, in order
    const char* one;    // points shown, score, seq of the player ?1
    const char* all;    // player_id, score, seq of every ranked player
    const char* ahead;  // how many rank above a player of score ?1, seq ?2, id ?3
};

extern const RankingTable kClassicTable;
extern const RankingTable kContestTable;

// A player's score before and after a change (no `before`: the player was not ranked).
struct RankMove {
    std::string id;
    std::optional<std::int64_t> before;
    std::int64_t score = 0;
    std::int64_t seq = 0;
};

// Rows of id, publicid, nickname, score as a ranking shows them; nullopt for a failed
// statement.
std::optional<std::vector<RankRow>> rankRows(const sql::Rows& rows);

class Ranking {
  public:
    explicit Ranking(const RankingTable& table) : table_(table) {}
    virtual ~Ranking() = default;
    Ranking(const Ranking&) = delete;
    Ranking& operator=(const Ranking&) = delete;

    const RankingTable& table() const { return table_; }

    // Inside the transaction that writes the new scores of `moves`. False on a failure (the
    // transaction is failed then).
    virtual bool moved(sql::Tx& tx, const std::vector<RankMove>& moves) = 0;
    // Inside the transaction that closes the contest cycle `cycleId`, just before and just
    // after it adds the score of every player of the cycle to their points (one statement
    // for all of them). False on a failure.
    virtual bool beforeCyclePoints(sql::Tx&, std::int64_t /*cycleId*/) { return true; }
    virtual bool afterCyclePoints(sql::Tx&, std::int64_t /*cycleId*/) { return true; }
    // Inside the transaction that renamed the player (the first rows show names).
    virtual void renamed(sql::Tx& tx, std::string_view id) = 0;
    virtual std::optional<std::vector<RankRow>> top(sql::Database& db, int limit) = 0;
    virtual Found<Standing> standing(sql::Database& db, std::string_view id) = 0;

  protected:
    // The first `limit` rows read from the table.
    std::optional<std::vector<RankRow>> readTop(sql::Tx& tx, int limit) const;

  private:
    const RankingTable& table_;
};

}  // namespace server::store

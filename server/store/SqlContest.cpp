// Contest cycles, the words each player found in them, and their results.
#include "server/store/SqlStore.h"
#include "server/store/StoreRules.h"

namespace server::store {

using sql::Access;
using sql::Tx;

namespace {

// Keeps one row per contest cycle and one result row per player in it, and reads rankings and
// bests back from those rows. Submitted words are merged into the player's row while the cycle's
// finalized flag is 0; cyclesToFinalize lists the cycles that are due, and finalizeCycle sets the
// flag. A submission that adds words takes a number from the `contest_seq` counter as its
// reached_seq, which puts the earlier of two equal scores first. Results tell a failed statement
// (default result) from a missing row (NotFound or an empty list).
Found<BoardRecord> boardRecordOf(const sql::Rows& rows) {
    if (!rows) return {};
    if (rows.empty()) return {Status::NotFound, {}};
    return {Status::Ok, {rows.integer(0, 0), rows.text(0, 1), rows.text(0, 2)}};
}

}  // namespace

// The first call for a start and length settles the cycle. A later call with other letters or
// another conquest time changes nothing and gets the stored ones back, so a caller has to go on
// with the returned Cycle, not with its own arguments.
std::optional<Cycle> SqlStore::cycle(std::int64_t startMs, std::int64_t lengthMs,
                                     std::int64_t conquestMs, std::string_view letters) {
    return run(Access::Write, "contest cycle", std::optional<Cycle>{},
               [&](Tx& tx) -> std::optional<Cycle> {
                   if (!tx.run("INSERT INTO contest_cycles(start_ms, length_ms, conquest_ms, "
                               "letters) VALUES(?1, ?2, ?3, ?4) "
                               "ON CONFLICT(start_ms, length_ms) DO NOTHING",
                               startMs, lengthMs, conquestMs, letters))
                       return std::nullopt;
                   // Read back separately because DO NOTHING leaves an existing row alone: this
                   // finds the id and the finalized flag whether the row was made just now or long
                   // ago.
                   const auto r = tx.run(
                       "SELECT id, start_ms, length_ms, conquest_ms, letters, finalized "
                       "FROM contest_cycles WHERE start_ms = ?1 AND length_ms = ?2",
                       startMs, lengthMs);
                   if (!r || r.empty()) return std::nullopt;
                   return Cycle{r.integer(0, 0), r.integer(0, 1), r.integer(0, 2),
                                r.integer(0, 3), r.text(0, 4),    r.integer(0, 5) != 0};
               });
}

std::optional<std::vector<Cycle>> SqlStore::cyclesToFinalize(std::int64_t nowMs) {
    using Cycles = std::optional<std::vector<Cycle>>;
    return run(Access::Read, "contest cycles", Cycles{}, [&](Tx& tx) -> Cycles {
        // A cycle is due by its conquest time, not its length, and the bound is inclusive: with
        // start_ms 1000 and conquest_ms 500 it is listed from nowMs 1500 on. The oldest come
        // first.
        const auto r = tx.run(
            "SELECT id, start_ms, length_ms, conquest_ms, letters FROM contest_cycles "
            "WHERE finalized = 0 AND start_ms + conquest_ms <= ?1 ORDER BY start_ms",
            nowMs);
        // No value means the read failed; an empty vector means that nothing is due.
        if (!r) return std::nullopt;
        std::vector<Cycle> cycles;
        for (std::size_t i = 0; i < r.size(); ++i)
            cycles.push_back({r.integer(i, 0), r.integer(i, 1), r.integer(i, 2), r.integer(i, 3),
                              r.text(i, 4), false});
        return cycles;
    });
}

Found<ContestEntry> SqlStore::addContestWords(std::int64_t cycleId, std::string_view id,
                                              const std::vector<ScoredWord>& words,
                                              std::string_view keyword) {
    return run(
        Access::Write, "contest words", Found<ContestEntry>{}, [&](Tx& tx) -> Found<ContestEntry> {
            // Shared: submissions go on side by side, but not while the cycle is being
            // closed (which waits for them, and which they wait for).
            const auto cycleRow = tx.lockRow(
                sql::Lock::Share, "SELECT finalized FROM contest_cycles WHERE id = ?1", cycleId);
            if (!cycleRow) return {};
            // A closed cycle answers like an unknown one, so late words cannot change a result
            // whose badges and points have been given.
            if (cycleRow.empty() || cycleRow.integer(0, 0) != 0) return {Status::NotFound, {}};
            // An existing row stays locked from this read to the UPDATE below. Otherwise two
            // submissions of one player could merge into the same old word list, and the later
            // write would drop the other's words.
            const auto row = tx.lockRow(sql::Lock::Update,
                                        "SELECT words, score, keyword_seq FROM "
                                        "contest_results WHERE cycle_id = ?1 AND "
                                        "player_id = ?2",
                                        cycleId, id);
            if (!row) return {};
            const bool hasRow = !row.empty();
            const bool hasKeyword = hasRow && !row.isNull(0, 2);
            // A player without a row starts from an empty list and score 0. The stored score is
            // passed along with the list, so the merge builds on both.
            const auto merged = rules::mergeWords(hasRow ? row.text(0, 0) : std::string(),
                                                  hasRow ? row.integer(0, 1) : 0, words, keyword);
            const ContestEntry& entry = merged.entry;
            if (entry.added == 0) return {Status::Ok, entry};  // nothing new: no write
            // Drawn only after the early return above: the counter's row stays locked until
            // commit, so from here on submissions wait for each other, and one that adds nothing
            // should not join that queue.
            const auto seq = nextCounterIn(tx, "contest_seq");
            if (!seq) return {};
            const auto wordCount = static_cast<std::int64_t>(entry.wordCount);
            // The moment the keyword was first found is kept once set.
            const std::optional<std::int64_t> keywordSeq =
                merged.foundKeyword && !hasKeyword ? seq : std::nullopt;
            // reached_seq moves with each write, keyword_seq does not: a keyword found at 40 and
            // more words at 55 leave keyword_seq 40 and reached_seq 55. The coalesce holds to this
            // in SQL too, and the CAST gives the parameter a type even when it is null.
            const auto written =
                hasRow ? tx.run(
                             "UPDATE contest_results SET words = ?1, score = ?2, "
                             "word_count = ?3, reached_seq = ?4, "
                             "keyword_seq = coalesce(keyword_seq, CAST(?5 AS BIGINT)) "
                             "WHERE cycle_id = ?6 AND player_id = ?7",
                             merged.joined, entry.score, wordCount, *seq, keywordSeq, cycleId, id)
                       : tx.run(
                             "INSERT INTO contest_results(cycle_id, player_id, score, "
                             "words, word_count, keyword_seq, reached_seq) "
                             "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                             cycleId, id, entry.score, merged.joined, wordCount, keywordSeq, *seq);
            if (!written) return {};
            return {Status::Ok, entry};
        });
}

std::optional<std::vector<std::string>> SqlStore::contestWords(std::int64_t cycleId,
                                                               std::string_view id) {
    using Words = std::optional<std::vector<std::string>>;
    return run(Access::Read, "contest words", Words{}, [&](Tx& tx) -> Words {
        const auto r =
            tx.run("SELECT words FROM contest_results WHERE cycle_id = ?1 AND player_id = ?2",
                   cycleId, id);
        if (!r) return std::nullopt;
        // A player who has no result in the cycle gets an empty list, not a failure.
        if (r.empty()) return std::vector<std::string>{};
        return rules::splitWords(r.text(0, 0));
    });
}

std::optional<std::vector<RankRow>> SqlStore::cycleRanking(std::int64_t cycleId, int limit) {
    return run(Access::Read, "cycle ranking", std::optional<std::vector<RankRow>>{}, [&](Tx& tx) {
        // Equal scores are ordered by who reached them first. A negative limit is raised to 0,
        // since SQLite reads a negative LIMIT as no limit and PostgreSQL rejects it.
        return rankRows(
            tx.run("SELECT p.id, p.publicid, p.nickname, r.score "
                   "FROM contest_results r JOIN players p ON p.id = r.player_id "
                   "WHERE r.cycle_id = ?1 ORDER BY r.score DESC, r.reached_seq "
                   "LIMIT ?2",
                   cycleId, std::max(0, limit)));
    });
}

Found<BoardRecord> SqlStore::cycleBest(std::int64_t cycleId) {
    return run(Access::Read, "cycle best", Found<BoardRecord>{}, [&](Tx& tx) {
        // The same order as cycleRanking, so this is its first row. The columns must stay score,
        // id, nickname, as boardRecordOf reads them by position. Unlike the master in
        // finalizeCycle, a score of 0 can be returned here.
        return boardRecordOf(
            tx.run("SELECT r.score, p.id, p.nickname FROM contest_results r "
                   "JOIN players p ON p.id = r.player_id WHERE r.cycle_id = ?1 "
                   "ORDER BY r.score DESC, r.reached_seq LIMIT 1",
                   cycleId));
    });
}

Found<BoardRecord> SqlStore::boardRecord(std::string_view letters) {
    return run(Access::Read, "board record", Found<BoardRecord>{}, [&](Tx& tx) {
        // Looked up by letters, not by cycle, so a record outlives the cycle it was set in.
        // finalizeCycle writes it when a cycle closes, and an equal score leaves the earlier
        // holder in place.
        return boardRecordOf(
            tx.run("SELECT b.best_score, p.id, p.nickname FROM board_records b "
                   "JOIN players p ON p.id = b.player_id WHERE b.letters = ?1",
                   letters));
    });
}

std::optional<std::vector<RankRow>> SqlStore::contestTop(int limit) {
    // This ranks the contest points that finalizeCycle adds up over closed cycles; for the scores
    // within one cycle there is cycleRanking.
    return contest_->top(*this, limit);
}

Found<Standing> SqlStore::contestStanding(std::string_view id) {
    return contest_->standing(*this, id);
}

}  // namespace server::store

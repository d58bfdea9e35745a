// Classic games: the last game issued to each player and the scores recorded for them.
#include "server/store/SqlStore.h"

#include <condition_variable>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace server::store {

using sql::Access;
using sql::Tx;

namespace {

constexpr const char* kKnownPlayer = "SELECT 1 FROM players WHERE id = ?1";
constexpr const char* kLastClassicGame =
    "SELECT game_number, max_score, submitted FROM classic_issued WHERE player_id = ?1";

IssuedGame issuedGame(const sql::Rows& rows) {
    return {rows.integer(0, 0), rows.integer(0, 1), rows.integer(0, 2) != 0};
}

}  // namespace

Status SqlStore::issueClassicGame(Tx& tx, std::string_view id, std::int64_t gameNumber,
                                  std::int64_t maxScore) {
    const auto known = tx.run(kKnownPlayer, id);
    if (!known) return Status::Failed;
    if (known.empty()) return Status::NotFound;
    return tx.run(
               "INSERT INTO classic_issued(player_id, game_number, max_score, submitted) "
               "VALUES(?1, ?2, ?3, 0) ON CONFLICT(player_id) DO UPDATE SET "
               "game_number = excluded.game_number, max_score = excluded.max_score, "
               "submitted = 0",
               id, gameNumber, maxScore)
               ? Status::Ok
               : Status::Failed;
}

Status SqlStore::issueClassicGame(std::string_view id, std::int64_t gameNumber,
                                  std::int64_t maxScore) {
    return run(Access::Write, "classic game", Status::Failed,
               [&](Tx& tx) { return issueClassicGame(tx, id, gameNumber, maxScore); });
}

Found<IssuedGame> SqlStore::lastClassicGame(std::string_view id) {
    return run(Access::Read, "classic game", Found<IssuedGame>{}, [&](Tx& tx) -> Found<IssuedGame> {
        const auto rows = tx.run(kLastClassicGame, id);
        if (!rows) return {};
        if (rows.empty()) return {Status::NotFound, {}};
        return {Status::Ok, issuedGame(rows)};
    });
}

ClassicSubmit SqlStore::checkClassicSubmit(Tx& tx, std::string_view id, std::int64_t score,
                                           IssuedGame& game, bool lock) {
    const auto known = tx.run(kKnownPlayer, id);
    if (!known) return ClassicSubmit::Failed;
    if (known.empty()) return ClassicSubmit::UnknownPlayer;
    // Locked: two submits of one game (to two servers) cannot both see it unsubmitted.
    const auto rows =
        lock ? tx.lockRow(sql::Lock::Update, kLastClassicGame, id) : tx.run(kLastClassicGame, id);
    if (!rows) return ClassicSubmit::Failed;
    if (rows.empty()) return ClassicSubmit::NoGame;
    game = issuedGame(rows);
    return judgeClassicSubmit(game, score);
}

ClassicSubmit SqlStore::judgeClassicSubmit(const IssuedGame& game, std::int64_t score) {
    if (game.submitted) return ClassicSubmit::AlreadySubmitted;
    if (score < 0 || score > game.maxScore) return ClassicSubmit::OverMaximum;
    return ClassicSubmit::Recorded;
}

RankMove SqlStore::classicMove(std::string_view id, std::int64_t score, std::int64_t gameNumber,
                               std::optional<std::int64_t> bestBefore, std::int64_t seqBefore) {
    // best_seq: the number of the game that set the best score, so of two equal bests the one
    // reached first ranks higher.
    RankMove move{std::string(id), bestBefore, score, gameNumber};
    if (bestBefore && score <= *bestBefore) {
        move.score = *bestBefore;
        move.seq = seqBefore;
    }
    return move;
}

ClassicSubmit SqlStore::recordClassicSubmit(Tx& tx, std::string_view id, std::int64_t score) {
    IssuedGame game;
    const ClassicSubmit checked = checkClassicSubmit(tx, id, score, game, true);
    if (checked != ClassicSubmit::Recorded) return checked;
    const auto before =
        tx.run("SELECT best_score, best_seq FROM classic_results WHERE player_id = ?1", id);
    if (!before) return ClassicSubmit::Failed;
    const RankMove move =
        classicMove(id, score, game.gameNumber,
                    before.empty() ? std::nullopt : std::optional(before.integer(0, 0)),
                    before.empty() ? 0 : before.integer(0, 1));
    if (!tx.run("INSERT INTO classic_results(player_id, best_score, total_score, games, best_seq) "
                "VALUES(?1, ?2, ?3, 1, ?4) ON CONFLICT(player_id) DO UPDATE SET "
                "best_score = excluded.best_score, best_seq = excluded.best_seq, "
                "total_score = classic_results.total_score + excluded.total_score, "
                "games = classic_results.games + 1",
                id, move.score, score, move.seq) ||
        !tx.run("UPDATE classic_issued SET submitted = 1 WHERE player_id = ?1", id) ||
        !tx.run("INSERT INTO classic_scores(player_id, game_number, score) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(player_id, game_number) DO NOTHING",
                id, game.gameNumber, score) ||
        !classic_->moved(tx, {move}))
        return ClassicSubmit::Failed;
    return ClassicSubmit::Recorded;
}

ClassicSubmit SqlStore::submitClassicScore(std::string_view id, std::int64_t score) {
    return run(Access::Write, "classic score", ClassicSubmit::Failed,
               [&](Tx& tx) { return recordClassicSubmit(tx, id, score); });
}

// --- the batch writer ---------------------------------------------------------------------

// A classic submit waiting for the writer.
struct SqlStore::QueuedSubmit {
    std::string_view id;
    std::int64_t score = 0;
    ClassicSubmit outcome = ClassicSubmit::Failed;
    // Whether outcome is final, set by the writer; each submit has its own lock, so waking one
    // thread wakes no other.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // guarded by mutex
};

// Threads that write batches at once. Two: while one writes a batch, the submits that come
// start the next one at once instead of waiting for it, and under load both batches grow
// (measured with 1 and 4 processes on one database, 32 clients: one thread gave 8.1-8.5k
// and 12.8-14.3k submits a second, two 9.1-9.5k and 14.0-14.7k; four took the connections
// the requests read with and gave fewer).
constexpr int kClassicWriters = 2;

// The queue and the threads that drain it: each takes everything queued when it is free.
class SqlStore::ClassicWriter {
  public:
    ClassicWriter(SqlStore& store, int writers) : store_(store) {
        for (int i = 0; i < writers; ++i) threads_.emplace_back([this] { run(); });
    }
    ~ClassicWriter() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        queued_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    ClassicWriter(const ClassicWriter&) = delete;
    ClassicWriter& operator=(const ClassicWriter&) = delete;

    // Queues the submit and waits until its batch has committed (or failed).
    ClassicSubmit submit(std::string_view id, std::int64_t score) {
        auto mine = std::make_shared<QueuedSubmit>();
        mine->id = id;
        mine->score = score;
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(mine);
            wake = idle_ > 0;
        }
        if (wake) queued_.notify_one();
        std::unique_lock lock(mine->mutex);
        mine->finished.wait(lock, [&] { return mine->done; });
        return mine->outcome;
    }

  private:
    void run() {
        std::vector<std::shared_ptr<QueuedSubmit>> batch;
        std::vector<QueuedSubmit*> submits;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                queued_.wait(lock, [this] { return !queue_.empty() || closing_; });
                --idle_;
                // Closing: the submits still queued are written first, so each gets its answer.
                if (queue_.empty()) return;
                batch.swap(queue_);
            }
            try {
                submits.clear();
                for (const auto& p : batch) submits.push_back(p.get());
                store_.writeClassicBatch(submits);
            } catch (...) {
                // Out of memory, say: what was not committed reads as failed. Whatever happens,
                // the waiting threads get their answers and the next batch can be written.
                engine::log::error("store: a batch of classic submits could not be written");
            }
            // The batch holds each entry until its thread has been woken.
            for (const auto& p : batch) {
                {
                    std::lock_guard lock(p->mutex);
                    p->done = true;
                }
                p->finished.notify_one();
            }
            batch.clear();
        }
    }

    SqlStore& store_;
    std::mutex mutex_;  // guards queue_, idle_ and closing_
    std::condition_variable queued_;
    std::vector<std::shared_ptr<QueuedSubmit>> queue_;
    int idle_ = 0;  // writers waiting to be told of a submit
    bool closing_ = false;
    std::vector<std::thread> threads_;  // last: they start once everything above is made
};

SqlStore::~SqlStore() = default;

void SqlStore::ClassicWriterEnd::operator()(ClassicWriter* writer) const {
    delete writer;
}

void SqlStore::startClassicWriter() {
    if (!classicWriter_) classicWriter_.reset(new ClassicWriter(*this, kClassicWriters));
}

void SqlStore::stopClassicWriter() {
    classicWriter_.reset();
}

namespace {

// The player's issued game, in one statement: no row for an unknown player, a NULL game
// number for a player with no game issued.
constexpr const char* kSubmitSeen =
    "SELECT i.game_number, i.max_score, i.submitted FROM players p "
    "LEFT JOIN classic_issued i ON i.player_id = p.id WHERE p.id = ?1";

// The statements of a batch, on PostgreSQL. Players are passed as a JSON array of ids, and
// picked out by key (= ANY of the array, which the planner reads as index lookups however
// large the tables are). The issued games are locked in the order of their ids, as every
// batch locks them, so that two servers' batches never wait on each other in a circle.
constexpr const char* kBatchLockIssued =
    "SELECT player_id, game_number, max_score, submitted FROM classic_issued "
    "WHERE player_id = ANY(ARRAY(SELECT json_array_elements_text(CAST(?1 AS json)))) "
    "ORDER BY player_id FOR UPDATE";
// Read after the lock, so from a snapshot that holds every result committed before it.
constexpr const char* kBatchBests =
    "SELECT player_id, best_score, best_seq FROM classic_results "
    "WHERE player_id = ANY(ARRAY(SELECT json_array_elements_text(CAST(?1 AS json))))";
// The writes of recorded scores in one statement, for a JSON array of [id, best, score,
// best seq, game number] (each player at most once) and the array of their ids.
constexpr const char* kBatchWrites =
    "WITH results AS ("
    " INSERT INTO classic_results(player_id, best_score, total_score, games, best_seq) "
    " SELECT e->>0, CAST(e->>1 AS bigint), CAST(e->>2 AS bigint), 1, CAST(e->>3 AS bigint) "
    " FROM json_array_elements(CAST(?1 AS json)) AS e ORDER BY 1 "
    " ON CONFLICT(player_id) DO UPDATE SET "
    " best_score = excluded.best_score, best_seq = excluded.best_seq, "
    " total_score = classic_results.total_score + excluded.total_score, "
    " games = classic_results.games + 1), "
    "issued AS ("
    " UPDATE classic_issued SET submitted = 1 "
    " WHERE player_id = ANY(ARRAY(SELECT json_array_elements_text(CAST(?2 AS json))))) "
    "INSERT INTO classic_scores(player_id, game_number, score) "
    "SELECT e->>0, CAST(e->>4 AS bigint), CAST(e->>2 AS bigint) "
    "FROM json_array_elements(CAST(?1 AS json)) AS e "
    "ON CONFLICT(player_id, game_number) DO NOTHING";

}  // namespace

ClassicSubmit SqlStore::submitThroughWriter(std::string_view id, std::int64_t score) {
    // A refusal seen in a read stands: it is true of the last committed state, as if this
    // submit had come just before whatever commits next. Only a score that may count goes to
    // the writer, which checks again, with the game locked, inside its transaction.
    const ClassicSubmit seen =
        run(Access::Read, "classic score", ClassicSubmit::Failed, [&](Tx& tx) {
            const auto rows = tx.run(kSubmitSeen, id);
            if (!rows) return ClassicSubmit::Failed;
            if (rows.empty()) return ClassicSubmit::UnknownPlayer;
            if (rows.isNull(0, 0)) return ClassicSubmit::NoGame;
            return judgeClassicSubmit(issuedGame(rows), score);
        });
    if (seen != ClassicSubmit::Recorded || !classicWriter_) return seen;
    return classicWriter_->submit(id, score);
}

void SqlStore::writeClassicBatch(const std::vector<QueuedSubmit*>& submits) {
    if (writeClassicTogether(submits)) return;
    writeOneByOne(submits, [&](Tx& tx, std::vector<QueuedSubmit*>& written) {
        writeEach(tx, submits, written);
    });
}

bool SqlStore::writeClassicTogether(const std::vector<QueuedSubmit*>& submits) {
    // Each player once in the set-based writes; a second submit of one player goes after them.
    const auto players = batchPlayers(submits);
    const auto& distinct = players.distinct;
    const auto& again = players.again;
    const std::string& idList = players.idList;
    std::unordered_map<std::string_view, std::size_t> places;
    for (std::size_t k = 0; k < distinct.size(); ++k) places.emplace(distinct[k]->id, k);
    // The place in `distinct` of a player read back from the database, or nullopt (and the
    // transaction failed) when it is none.
    const auto placeOf = [&](Tx& tx, const sql::Rows& rows,
                             std::size_t row) -> std::optional<std::size_t> {
        if (const auto it = places.find(rows.text(row, 0)); it != places.end()) return it->second;
        tx.fail("a batch of classic submits read back a player it did not ask for");
        return std::nullopt;
    };
    // Written in this transaction; they read as recorded only once it is committed.
    std::vector<QueuedSubmit*> written;
    const bool committed = transact(Access::Write, "classic scores", [&](Tx& tx) {
        // The work runs again after a conflict with another transaction: from a clean slate.
        for (QueuedSubmit* p : submits) p->outcome = ClassicSubmit::Failed;
        written.clear();
        std::vector<QueuedSubmit*> later = again;
        const auto issuedRows = tx.run(kBatchLockIssued, idList);
        if (!issuedRows) return;
        std::vector<std::optional<IssuedGame>> issued(distinct.size());
        for (std::size_t i = 0; i < issuedRows.size(); ++i) {
            const auto at = placeOf(tx, issuedRows, i);
            if (!at || issued[*at]) {
                if (at) tx.fail("a batch of classic submits read one player's game twice");
                return;
            }
            issued[*at] = IssuedGame{issuedRows.integer(i, 1), issuedRows.integer(i, 2),
                                     issuedRows.integer(i, 3) != 0};
        }
        const auto bestRows = tx.run(kBatchBests, idList);
        if (!bestRows) return;
        std::vector<std::optional<std::pair<std::int64_t, std::int64_t>>> bests(distinct.size());
        for (std::size_t i = 0; i < bestRows.size(); ++i) {
            const auto at = placeOf(tx, bestRows, i);
            if (!at) return;
            bests[*at] = std::pair(bestRows.integer(i, 1), bestRows.integer(i, 2));
        }
        std::vector<RankMove> moves;
        std::vector<std::string> recordedIds;
        std::string recorded = "[";
        for (std::size_t k = 0; k < distinct.size(); ++k) {
            QueuedSubmit* p = distinct[k];
            if (!issued[k]) {
                later.push_back(p);  // no game issued, or no such player: told one by one
                continue;
            }
            const IssuedGame& game = *issued[k];
            if (const auto judged = judgeClassicSubmit(game, p->score);
                judged != ClassicSubmit::Recorded) {
                p->outcome = judged;  // a refusal holds whether or not the batch commits
                continue;
            }
            RankMove move = classicMove(p->id, p->score, game.gameNumber,
                                        bests[k] ? std::optional(bests[k]->first) : std::nullopt,
                                        bests[k] ? bests[k]->second : 0);
            if (recorded.size() > 1) recorded += ',';
            recorded += '[';
            sql::appendJsonText(recorded, p->id);
            for (const std::int64_t n : {move.score, p->score, move.seq, game.gameNumber})
                recorded += ',' + std::to_string(n);
            recorded += ']';
            moves.push_back(std::move(move));
            recordedIds.emplace_back(p->id);
            written.push_back(p);
        }
        recorded += ']';
        if (!moves.empty() && (!tx.run(kBatchWrites, recorded, sql::jsonTextArray(recordedIds)) ||
                               !classic_->moved(tx, moves)))
            return;
        writeEach(tx, later, written);
    });
    if (!committed) return false;
    for (QueuedSubmit* p : written) p->outcome = ClassicSubmit::Recorded;
    return true;
}

std::optional<std::vector<RankRow>> SqlStore::classicTop(int limit) {
    return classic_->top(*this, limit);
}

Found<Standing> SqlStore::classicStanding(std::string_view id) {
    return classic_->standing(*this, id);
}

}  // namespace server::store

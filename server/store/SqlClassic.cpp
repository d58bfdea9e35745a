// Classic games: the last game issued to each player and the scores recorded for them.
#include "server/store/SqlStore.h"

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

std::optional<std::vector<RankRow>> SqlStore::classicTop(int limit) {
    return classic_->top(*this, limit);
}

Found<Standing> SqlStore::classicStanding(std::string_view id) {
    return classic_->standing(*this, id);
}

}  // namespace server::store

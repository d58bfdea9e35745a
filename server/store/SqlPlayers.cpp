// Meta values, counters, players and their secrets.
#include "server/store/SqlStore.h"
#include "server/store/StoreRules.h"

namespace server::store {

using sql::Access;
using sql::Tx;

namespace {

// Stores key/value settings, counters and player rows. Counters are decimal text in the same meta
// table as the settings, so they share one set of keys and setMeta on a counter's key would change
// its next number. Most player updates put their conditions in the WHERE clause and let changedOne
// turn the number of changed rows into a Status, so check and write are one statement. A new
// nickname is also passed to both rankings within the same transaction.
constexpr const char* kMeta = "SELECT value FROM meta WHERE key = ?1";

Found<std::string> firstText(const sql::Rows& rows) {
    if (!rows) return {};
    if (rows.empty()) return {Status::NotFound, {}};
    return {Status::Ok, rows.text(0, 0)};
}

// Ok when the statement changed one row, NotFound when it changed none.
Status changedOne(const sql::Rows& rows) {
    // Failure is tested first, so that a statement that did not run is not taken for one that
    // matched no row.
    if (!rows) return Status::Failed;
    return rows.changed() == 1 ? Status::Ok : Status::NotFound;
}

}  // namespace

// The store owns both rankings from here on. Neither may be null: setNickname calls both without a
// check.
SqlStore::SqlStore(std::unique_ptr<Ranking> classic, std::unique_ptr<Ranking> contest)
    : classic_(std::move(classic)),
      contest_(std::move(contest)),
      publicIds_(std::random_device{}()) {}

// --- meta ---------------------------------------------------------------------------------

Found<std::string> SqlStore::meta(std::string_view key) {
    return run(Access::Read, "meta", Found<std::string>{},
               [&](Tx& tx) { return firstText(tx.run(kMeta, key)); });
}

Status SqlStore::setMeta(std::string_view key, std::string_view value) {
    return run(Access::WriteOne, "meta", Status::Failed, [&](Tx& tx) {
        // The last writer wins here; in keepMeta the first one does.
        return tx.run(
                   "INSERT INTO meta(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   key, value)
                   ? Status::Ok
                   : Status::Failed;
    });
}

// Returns the value that is stored, which may not be the one passed in: if one server offers "a"
// and another then offers "b", both get "a". This lets several processes settle on one value.
Found<std::string> SqlStore::keepMeta(std::string_view key, std::string_view value) {
    return run(Access::Write, "meta", Found<std::string>{}, [&](Tx& tx) -> Found<std::string> {
        // After a conflict the row another transaction committed is visible to the SELECT.
        if (!tx.run("INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO NOTHING", key,
                    value))
            return {};
        return firstText(tx.run(kMeta, key));
    });
}

// Returns the last number of the block drawn. With count 3 an absent counter becomes 3 and gives 1
// to 3; one at 10 becomes 13 and gives 11 to 13. The change belongs to the caller's transaction,
// so a rollback gives the numbers back.
std::optional<std::int64_t> SqlStore::nextCounterIn(Tx& tx, std::string_view key,
                                                    std::int64_t count) {
    // The counter's row stays locked until the transaction ends, so two servers never draw
    // the same number.
    const auto rows = tx.run(
        "INSERT INTO meta(key, value) VALUES(?1, CAST(CAST(?2 AS BIGINT) AS TEXT)) "
        "ON CONFLICT(key) DO UPDATE "
        "SET value = CAST(CAST(meta.value AS BIGINT) + CAST(?2 AS BIGINT) AS TEXT) "
        "RETURNING value",
        key, count);
    if (!rows || rows.empty()) return std::nullopt;
    const auto value = rules::parseInt(rows.text(0, 0));
    // The statement itself succeeded here, so the bad value has to be reported through tx.fail; a
    // number of 0 or less is never handed out.
    if (!value || *value <= 0) {
        tx.fail("counter " + std::string(key) + " is not a number or is exhausted");
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> SqlStore::nextCounter(std::string_view key) {
    return run(Access::WriteOne, "counter", std::optional<std::int64_t>{},
               [&](Tx& tx) { return nextCounterIn(tx, key); });
}

// --- players ------------------------------------------------------------------------------

std::string SqlStore::newPublicId() {
    // The random generator changes its state with each draw and is not thread-safe, while players
    // may be created on several threads at once.
    std::lock_guard lock(publicIdsMutex_);
    return rules::publicIdFrom(publicIds_);
}

Created SqlStore::createPlayer(std::string_view id, std::string_view nickname,
                               std::string_view secretDigest) {
    return run(Access::WriteOne, "new player", Created::Failed, [&](Tx& tx) {
        // A public id drawn twice (by another process too) fails the unique key; on
        // PostgreSQL the whole transaction runs again with a new one.
        const bool withSecret = !secretDigest.empty();
        // Without a digest the column is stored as NULL and unconfirmed, which setSecretDigest
        // later accepts as having none. A digest given here counts as confirmed at once.
        const auto rows = tx.run(
            "INSERT INTO players(id, publicid, nickname, secret_digest, secret_confirmed) "
            "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO NOTHING",
            id, newPublicId(), nickname,
            withSecret ? sql::Value(std::string(secretDigest)) : sql::Value(), withSecret ? 1 : 0);
        if (!rows) return Created::Failed;
        // No changed row means that the id was taken: the existing player keeps their nickname and
        // secret.
        return rows.changed() == 1 ? Created::Created : Created::Exists;
    });
}

Found<Player> SqlStore::player(std::string_view id) {
    return run(Access::Read, "player", Found<Player>{}, [&](Tx& tx) -> Found<Player> {
        const auto r = tx.run(
            "SELECT id, publicid, nickname, coins, huntercount, mastercount, legendcount, "
            "boardrecordcount FROM players WHERE id = ?1",
            id);
        if (!r) return {};
        if (r.empty()) return {Status::NotFound, {}};
        Player p;
        p.id = r.text(0, 0);
        p.publicId = r.text(0, 1);
        p.nickname = r.text(0, 2);
        p.coins = r.integer(0, 3);
        // The badge counts pass through clampInt on their way from 64-bit columns, while coins
        // keep the full width.
        p.huntercount = rules::clampInt(r.integer(0, 4));
        p.mastercount = rules::clampInt(r.integer(0, 5));
        p.legendcount = rules::clampInt(r.integer(0, 6));
        p.boardrecordcount = rules::clampInt(r.integer(0, 7));
        return {Status::Ok, std::move(p)};
    });
}

Status SqlStore::setNickname(std::string_view id, std::string_view nickname) {
    return run(Access::WriteOne, "nickname", Status::Failed, [&](Tx& tx) {
        // The row is updated before the rankings are told: renamed receives only the id, so the
        // new nickname can be found only in the row. An unknown player leaves the rankings
        // untouched.
        const Status status =
            changedOne(tx.run("UPDATE players SET nickname = ?1 WHERE id = ?2", nickname, id));
        if (status == Status::Ok) {
            // The leaderboards show nicknames.
            classic_->renamed(tx, id);
            contest_->renamed(tx, id);
        }
        return status;
    });
}

Status SqlStore::setCoins(std::string_view id, std::int64_t coins) {
    return run(Access::WriteOne, "coins", Status::Failed, [&](Tx& tx) {
        // This sets the balance and does not add to it. Writing the same amount again still counts
        // as one changed row, so it gives Ok.
        return changedOne(tx.run("UPDATE players SET coins = ?1 WHERE id = ?2", coins, id));
    });
}

Found<PlayerSecret> SqlStore::playerSecret(std::string_view id) {
    return run(Access::Read, "secret", Found<PlayerSecret>{}, [&](Tx& tx) -> Found<PlayerSecret> {
        const auto r =
            tx.run("SELECT secret_digest, secret_confirmed FROM players WHERE id = ?1", id);
        if (!r) return {};
        if (r.empty()) return {Status::NotFound, {}};
        return {Status::Ok, {r.text(0, 0), r.integer(0, 1) != 0}};
    });
}

Status SqlStore::setSecretDigest(std::string_view id, std::string_view digest) {
    return run(Access::WriteOne, "secret", Status::Failed, [&](Tx& tx) {
        // Only a player without any digest takes one: a stored digest is never replaced.
        return changedOne(
            tx.run("UPDATE players SET secret_digest = ?1, secret_confirmed = 1 "
                   "WHERE id = ?2 AND (secret_digest IS NULL OR secret_digest = '')",
                   digest, id));
    });
}

Status SqlStore::confirmSecret(std::string_view id, std::string_view digest) {
    return run(Access::WriteOne, "secret", Status::Failed, [&](Tx& tx) {
        // Confirming twice gives NotFound the second time, the same answer as for a wrong digest
        // or an unknown player.
        return changedOne(
            tx.run("UPDATE players SET secret_confirmed = 1 "
                   "WHERE id = ?1 AND secret_digest = ?2 AND secret_confirmed = 0",
                   id, digest));
    });
}

}  // namespace server::store

// The SQLite and the PostgreSQL store given the same calls give the same answers: rankings
// (top rows and every player's rank, ties included), contest results, badges and records.
// And what only PostgreSQL has: its schema refuses a newer version, two stores on one
// database (two server processes) close a cycle once between them, and classic submits
// written in batches are each committed before they are answered.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/store/GameStore.h"
#include "tests/server/http/PgCluster.h"
#include "tests/support/TempDir.h"

namespace {

using lexitorn::test::PgCluster;
using server::store::ClassicSubmit;
using server::store::GameStore;
using server::store::ScoredWord;
using server::store::Status;

// The fixture opens one GameStore in a temporary directory and one in a new PostgreSQL schema, and
// `same` passes one callable to both and compares what comes back. The first test feeds both
// stores one stream of random games and contest words, then compares tuples read from each, so a
// difference in order, ties or counting shows as a mismatch. The second opens further stores on
// the fixture's schema and races them from threads. The third edits the stored schema version and
// reopens. Without a PostgreSQL cluster the tests are skipped.
class StoreAgreement : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies may dereference
        // both stores without a check.
        if (!PgCluster::shared().ok())
            GTEST_SKIP() << "PostgreSQL store not tested: " << PgCluster::shared().why();
        // Kept in a member because later tests open more stores on this same schema.
        pgUrl_ = PgCluster::shared().newSchema();
        sqlite_ = GameStore::open(dir_.path());
        pg_ = GameStore::openPostgres(pgUrl_, 2);
        ASSERT_TRUE(sqlite_);
        ASSERT_TRUE(pg_);
    }
    // Runs `call` on both stores and expects the same result.
    template <class Call>
    void same(Call&& call, const std::string& what) {
        // The callable runs once per store, so it may write as well as read, but random values
        // must be drawn before it or the stores would receive different input.
        EXPECT_EQ(call(*sqlite_), call(*pg_)) << what;
    }

    // Declared before the stores, so it is destroyed after them and the SQLite store is gone
    // before its directory object.
    test::TempDir dir_;
    std::string pgUrl_;
    std::unique_ptr<GameStore> sqlite_, pg_;
};

// Flattens the rows into tuples, which compare with ==. An absent result becomes an empty vector.
auto rows(const std::optional<std::vector<server::store::RankRow>>& r) {
    std::vector<std::tuple<std::string, std::string, std::int64_t>> out;
    if (r)
        for (const auto& row : *r) out.emplace_back(row.id, row.nickname, row.score);
    return out;
}

TEST_F(StoreAgreement, RankingsResultsAndBadgesAreTheSameInBothStores) {
    constexpr int kPlayers = 60;
    std::mt19937 random(7);
    for (auto* s : {sqlite_.get(), pg_.get()})
        for (int i = 0; i < kPlayers; ++i)
            ASSERT_EQ(s->createPlayer("p" + std::to_string(i), "name" + std::to_string(i)),
                      server::store::Created::Created);
    // Classic games with few distinct scores, so that many players tie, spread over several
    // of PostgreSQL's coarse buckets.
    std::int64_t game = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string id = "p" + std::to_string(random() % kPlayers);
        const std::int64_t score = 37 * static_cast<std::int64_t>(random() % 12);
        ++game;
        for (auto* s : {sqlite_.get(), pg_.get()}) {
            ASSERT_EQ(s->issueClassicGame(id, game, 500), Status::Ok);
            s->submitClassicScore(id, score);
        }
    }
    same([](GameStore& s) { return rows(s.classicTop(50)); }, "classic top");
    for (int i = 0; i < kPlayers + 1; ++i) {
        const std::string id = "p" + std::to_string(i);
        same(
            [&](GameStore& s) {
                const auto st = s.classicStanding(id);
                return std::tuple(st.status, st.value.rank, st.value.points);
            },
            "classic standing of " + id);
    }

    // Three contest cycles with overlapping words; the badges and points that closing gives.
    const std::vector<std::string> words = {"ant", "bee", "cat", "dog", "eel", "fox"};
    const std::unordered_set<std::string> shown(words.begin(), words.begin() + 4);
    for (int c = 0; c < 3; ++c) {
        std::vector<std::int64_t> ids;
        for (auto* s : {sqlite_.get(), pg_.get()}) {
            const auto cycle = s->cycle(1000 * c, 1000, 600, "ABCDEFGHIJKLMNOPQRS");
            ASSERT_TRUE(cycle);
            ids.push_back(cycle->id);
        }
        for (int k = 0; k < 40; ++k) {
            const std::string id = "p" + std::to_string(random() % 20);
            std::vector<ScoredWord> sent;
            for (int w = 0; w < 3; ++w)
                sent.push_back({words[random() % words.size()], static_cast<int>(random() % 90)});
            same(
                [&](GameStore& s) {
                    const auto e =
                        s.addContestWords(&s == sqlite_.get() ? ids[0] : ids[1], id, sent, "fox");
                    return std::tuple(e.status, e.value.score, e.value.wordCount, e.value.added);
                },
                "contest words");
        }
        same(
            [&](GameStore& s) {
                return rows(s.cycleRanking(&s == sqlite_.get() ? ids[0] : ids[1], 50));
            },
            "cycle ranking");
        same(
            [&](GameStore& s) {
                const auto f = s.finalizeCycle(&s == sqlite_.get() ? ids[0] : ids[1], 4, &shown);
                return std::tuple(f.status, f.value.hunter, f.value.master, f.value.legends,
                                  f.value.boardRecord, f.value.winnerScore, f.value.players);
            },
            "closing cycle " + std::to_string(c));
    }
    same([](GameStore& s) { return rows(s.contestTop(50)); }, "contest top");
    for (int i = 0; i < 21; ++i) {
        const std::string id = "p" + std::to_string(i);
        same(
            [&](GameStore& s) {
                const auto st = s.contestStanding(id);
                const auto p = s.player(id);
                return std::tuple(st.status, st.value.rank, st.value.points, p.value.huntercount,
                                  p.value.mastercount, p.value.legendcount,
                                  p.value.boardrecordcount);
            },
            "contest standing and badges of " + id);
    }
    same(
        [](GameStore& s) {
            const auto r = s.boardRecord("ABCDEFGHIJKLMNOPQRS");
            return std::tuple(r.status, r.value.score, r.value.playerId);
        },
        "board record");
}

// A secret's digest is bound once: given with a new player, or later to a player who has
// none; never replaced, never taken by an unknown id.
TEST_F(StoreAgreement, ASecretIsBoundOnceAndNeverReplacedInBothStores) {
    using server::store::Created;
    const struct {
        const char* what;
        std::function<int(GameStore&)> call;  // the outcome as a number
        int expected;
    } steps[] = {
        {"a new player with a digest",
         [](GameStore& s) { return int(s.createPlayer("a", "A", "da")); }, int(Created::Created)},
        {"the same id again, with another digest",
         [](GameStore& s) { return int(s.createPlayer("a", "A2", "other")); },
         int(Created::Exists)},
        {"a new player without one", [](GameStore& s) { return int(s.createPlayer("b", "B")); },
         int(Created::Created)},
        {"binding to the player with a digest",
         [](GameStore& s) { return int(s.setSecretDigest("a", "other")); }, int(Status::NotFound)},
        {"binding to the player without one",
         [](GameStore& s) { return int(s.setSecretDigest("b", "db")); }, int(Status::Ok)},
        {"binding again", [](GameStore& s) { return int(s.setSecretDigest("b", "db2")); },
         int(Status::NotFound)},
        {"binding to an unknown id",
         [](GameStore& s) { return int(s.setSecretDigest("nobody", "dn")); },
         int(Status::NotFound)},
        {"confirming a digest that is confirmed already",
         [](GameStore& s) { return int(s.confirmSecret("a", "da")); }, int(Status::NotFound)},
    };
    for (const auto& step : steps)
        for (GameStore* s : {sqlite_.get(), pg_.get()})
            EXPECT_EQ(step.call(*s), step.expected)
                << step.what << (s == pg_.get() ? " (PostgreSQL)" : " (SQLite)");
    for (const char* id : {"a", "b", "nobody"})
        same(
            [&](GameStore& s) {
                const auto secret = s.playerSecret(id);
                return std::tuple(secret.status, secret.value.digest, secret.value.confirmed);
            },
            std::string("the secret of ") + id);
    EXPECT_EQ(sqlite_->playerSecret("a").value.digest, "da");
    EXPECT_EQ(sqlite_->playerSecret("b").value.digest, "db");
    EXPECT_TRUE(sqlite_->playerSecret("b").value.confirmed);
    EXPECT_EQ(sqlite_->player("a").value.nickname, "A");
}

TEST_F(StoreAgreement, StoresOnOneDatabaseCloseACycleOnceBetweenThem) {
    // Many stores at once, as many server processes would be.
    std::vector<std::unique_ptr<GameStore>> stores;
    for (int i = 0; i < 6; ++i) {
        stores.push_back(GameStore::openPostgres(pgUrl_, 1));
        ASSERT_TRUE(stores.back());
    }
    for (int round = 0; round < 10; ++round) {
        const auto cycle = pg_->cycle(5000 * round, 5000, 3000, "ABCDEFGHIJKLMNOPQRS");
        ASSERT_TRUE(cycle);
        // A new player each round, so the badge count checked below belongs to this round alone.
        ASSERT_EQ(pg_->createPlayer("w" + std::to_string(round), "winner"),
                  server::store::Created::Created);
        ASSERT_TRUE(
            pg_->addContestWords(cycle->id, "w" + std::to_string(round), {{"fox", 5}}, "fox"));
        std::atomic<int> closed{0}, failed{0};
        std::vector<std::thread> threads;
        for (auto& s : stores)
            threads.emplace_back([&, store = s.get()] {
                // All six threads try to close the same cycle. One must get Ok, and the other five
                // some status that is neither Ok nor Failed.
                const auto f = store->finalizeCycle(cycle->id, 4);
                if (f.status == Status::Ok) ++closed;
                if (f.status == Status::Failed) ++failed;
            });
        // The threads hold references to the counters and the cycle, so they must end before the
        // counters are read or the round's variables go.
        for (auto& t : threads) t.join();
        EXPECT_EQ(closed, 1) << "round " << round;
        EXPECT_EQ(failed, 0);
        // A second closing that also gave the badge would show here as 2.
        EXPECT_EQ(pg_->player("w" + std::to_string(round)).value.mastercount, 1);
    }
    // w0 sent fox for 5 points in round 0 and nothing later, so the total stays 5 if that cycle
    // was counted once.
    EXPECT_EQ(pg_->contestStanding("w0").value.points, 5);

    // Servers started together without a seed all take the first one's.
    std::vector<std::string> seeds(stores.size());
    std::vector<std::thread> threads;
    // The index is captured by value because the loop moves on while threads run. Each thread
    // writes only its own element, so no lock is needed.
    for (std::size_t i = 0; i < stores.size(); ++i)
        threads.emplace_back(
            [&, i] { seeds[i] = stores[i]->keepMeta("seed", std::to_string(1000 + i)).value; });
    for (auto& t : threads) t.join();
    // Any of "1000" to "1005" may win, so the check is only that all callers got the same one.
    for (const auto& seed : seeds) EXPECT_EQ(seed, seeds[0]);
    EXPECT_EQ(pg_->meta("seed").value, seeds[0]);
    // A later proposal returns the value already kept and does not replace it.
    EXPECT_EQ(pg_->keepMeta("seed", "7").value, seeds[0]);
    // The SQLite store has no seed yet in this test, so "7" is kept here and "8" is turned down on
    // the next line.
    EXPECT_EQ(sqlite_->keepMeta("seed", "7").value, "7");
    EXPECT_EQ(sqlite_->keepMeta("seed", "8").value, "7");
}

// Closing a cycle gives its legends in one statement, their ids passed as one list: ids
// with quotes, backslashes, control and non-ASCII characters are given theirs like any other.
TEST_F(StoreAgreement, LegendsWithAnyIdAreGivenTheirBadgeOnce) {
    const std::vector<std::string> ids = {"plain",          "quo\"te",           "back\\slash",
                                          "tab\tnew\nline", "\xc3\xa9t\xc3\xa9", "1', '2"};
    for (GameStore* s : {sqlite_.get(), pg_.get()}) {
        const auto cycle = s->cycle(0, 1000, 600, "ABCDEFGHIJKLMNOPQRS");
        ASSERT_TRUE(cycle);
        for (const auto& id : ids) {
            ASSERT_EQ(s->createPlayer(id, "n"), server::store::Created::Created);
            ASSERT_TRUE(s->addContestWords(cycle->id, id, {{"ANT", 3}, {"BEE", 3}}, "ANT"));
        }
        ASSERT_EQ(s->createPlayer("short", "n"), server::store::Created::Created);
        ASSERT_TRUE(s->addContestWords(cycle->id, "short", {{"ANT", 3}}, "ANT"));
        const auto closed = s->finalizeCycle(cycle->id, 2);
        ASSERT_TRUE(closed);
        EXPECT_EQ(closed.value.legends, ids);
        for (const auto& id : ids) EXPECT_EQ(s->player(id).value.legendcount, 1) << id;
        EXPECT_EQ(s->player("short").value.legendcount, 0);
    }
}

// A row another connection holds locked (a stuck transaction, a long migration): the store's
// statement is cancelled by its statement timeout and the call fails instead of hanging;
// once the lock goes, the same write succeeds.
TEST_F(StoreAgreement, AWriteWaitingOnALockHeldElsewhereFailsInsteadOfHanging) {
    ASSERT_EQ(pg_->createPlayer("held", "Held"), server::store::Created::Created);
    PGconn* other = PQconnectdb(pgUrl_.c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    const auto run = [&](const char* sql) {
        PGresult* r = PQexec(other, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    };
    ASSERT_TRUE(run("BEGIN"));
    ASSERT_TRUE(run("UPDATE players SET coins = 1 WHERE id = 'held'"));
    EXPECT_EQ(pg_->setCoins("held", 5), Status::Failed);
    ASSERT_TRUE(run("ROLLBACK"));
    PQfinish(other);
    EXPECT_EQ(pg_->player("held").value.coins, 0);
    EXPECT_EQ(pg_->setCoins("held", 5), Status::Ok);
}

// Ranks at the edges of PostgreSQL's coarse score buckets (each counts 100 scores) are those
// SQLite gives, and stay so in a database written before the coarse buckets were kept (its
// fine buckets only, schema 1), which the store completes when it opens it.
TEST_F(StoreAgreement, RanksAtTheEdgesOfCoarseBucketsAgreeAlsoAfterAnUpgrade) {
    const std::vector<std::int64_t> scores = {0,   1,   99,  100,  100,  101,
                                              199, 200, 250, 1099, 1100, 5000};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const std::string id = "e" + std::to_string(i);
        for (auto* s : {sqlite_.get(), pg_.get()}) {
            ASSERT_EQ(s->createPlayer(id, id), server::store::Created::Created);
            ASSERT_EQ(s->issueClassicGame(id, static_cast<std::int64_t>(i) + 1, 10000), Status::Ok);
            ASSERT_EQ(s->submitClassicScore(id, scores[i]), ClassicSubmit::Recorded);
        }
    }
    const auto standings = [&](GameStore& s) {
        std::vector<std::pair<int, std::int64_t>> out;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const auto st = s.classicStanding("e" + std::to_string(i));
            out.emplace_back(st.value.rank, st.value.points);
        }
        return out;
    };
    const auto expected = standings(*sqlite_);
    EXPECT_EQ(standings(*pg_), expected);
    pg_.reset();
    ASSERT_TRUE(
        PgCluster::shared().execute("DELETE FROM rank_buckets WHERE ranking >= 2; "
                                    "UPDATE meta SET value = '1' WHERE key = 'schema_version'",
                                    pgUrl_));
    pg_ = GameStore::openPostgres(pgUrl_, 1);
    ASSERT_TRUE(pg_);
    EXPECT_EQ(standings(*pg_), expected);
    EXPECT_EQ(pg_->meta("schema_version").value, "2");
}

// A connection of the test's own to the store's database, for what the store committed.
class Peek {
  public:
    explicit Peek(const std::string& conninfo) : c_(PQconnectdb(conninfo.c_str())) {}
    ~Peek() { PQfinish(c_); }
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;
    bool ok() const { return PQstatus(c_) == CONNECTION_OK; }
    // The first cell of `sql`'s answer ("" when it has none or failed).
    std::string one(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        std::string out;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) out = PQgetvalue(r, 0, 0);
        PQclear(r);
        return out;
    }
    bool run(const std::string& sql) {
        PGresult* r = PQexec(c_, sql.c_str());
        const bool done = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return done;
    }

  private:
    PGconn* c_;
};

// Submits from many threads to two stores on one database (two processes, a batch writer
// each), every player's game sent to both: each game takes one score, each thread finds its
// recorded score committed the moment its call returns, and the score buckets count exactly
// the players ranked.
TEST_F(StoreAgreement, BatchedSubmitsToTwoStoresAreEachCommittedOnceBeforeTheyAreAnswered) {
    constexpr int kPlayers = 96, kThreads = 12;
    auto second = GameStore::openPostgres(pgUrl_, 2);
    ASSERT_TRUE(second);
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "c" + std::to_string(i);
        ASSERT_EQ(pg_->createPlayer(id, id), server::store::Created::Created);
        ASSERT_EQ(pg_->issueClassicGame(id, i + 1, 1000), Status::Ok);
    }
    std::vector<std::vector<ClassicSubmit>> outcomes(kThreads,
                                                     std::vector<ClassicSubmit>(kPlayers));
    std::atomic<int> unseen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Peek peek(pgUrl_);
            GameStore& store = t % 2 == 0 ? *pg_ : *second;
            std::vector<int> order(kPlayers);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
            for (int i : order) {
                const std::string id = "c" + std::to_string(i);
                const std::int64_t score = 10 * (t + 1) + i;
                outcomes[t][i] = store.submitClassicScore(id, score);
                if (outcomes[t][i] == ClassicSubmit::Recorded &&
                    peek.one("SELECT best_score FROM classic_results WHERE player_id = '" + id +
                             "'") != std::to_string(score))
                    ++unseen;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(unseen, 0) << "answered as recorded before it was committed";
    for (int i = 0; i < kPlayers; ++i) {
        int recordedBy = -1;
        for (int t = 0; t < kThreads; ++t) {
            if (outcomes[t][i] == ClassicSubmit::Recorded) {
                EXPECT_EQ(recordedBy, -1) << "player " << i << " recorded twice";
                recordedBy = t;
            } else {
                EXPECT_EQ(outcomes[t][i], ClassicSubmit::AlreadySubmitted) << "player " << i;
            }
        }
        ASSERT_NE(recordedBy, -1) << "player " << i << " recorded by nobody";
        EXPECT_EQ(second->classicStanding("c" + std::to_string(i)).value.points,
                  10 * (recordedBy + 1) + i);
    }
    Peek peek(pgUrl_);
    ASSERT_TRUE(peek.ok());
    EXPECT_EQ(peek.one("SELECT sum(players) FROM rank_buckets WHERE ranking = 0"),
              std::to_string(kPlayers));
    // Each bucket holds the players whose best is its score.
    EXPECT_EQ(peek.one("SELECT count(*) FROM "
                       "(SELECT best_score, count(*) AS n FROM classic_results GROUP BY 1) r "
                       "FULL JOIN (SELECT score, players FROM rank_buckets "
                       "WHERE ranking = 0 AND players <> 0) b ON b.score = r.best_score "
                       "WHERE r.n IS DISTINCT FROM b.players"),
              "0");
    const auto top = pg_->classicTop(kPlayers);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), static_cast<std::size_t>(kPlayers));
    for (std::size_t k = 0; k < top->size(); ++k)
        EXPECT_EQ(second->classicStanding((*top)[k].id).value.rank, static_cast<int>(k + 1));
}

// One submit of a batch whose write fails (a trigger of the test's own refuses it) is rolled
// back to its savepoint: that player has no result and the game stays open; every other
// submit of the batch is recorded. The batch is gathered while the store's writers (two)
// each wait on a game the test holds locked, so that all of them are written together.
TEST_F(StoreAgreement, AFailingSubmitInABatchLeavesNothingAndTheOthersAreRecorded) {
    constexpr int kPlayers = 24, kHeld = 2;
    // Connections for the held writers and for the reads of the submits queued meanwhile.
    auto store = GameStore::openPostgres(pgUrl_, kHeld + 2);
    ASSERT_TRUE(store);
    const auto idOf = [](int i) {
        return i < kPlayers ? "b" + std::to_string(i) : "hold" + std::to_string(i - kPlayers);
    };
    for (int i = 0; i < kPlayers + kHeld; ++i) {
        ASSERT_EQ(store->createPlayer(idOf(i), idOf(i)), server::store::Created::Created);
        ASSERT_EQ(store->issueClassicGame(idOf(i), i + 1, 100), Status::Ok);
    }
    ASSERT_TRUE(PgCluster::shared().execute(
        "CREATE FUNCTION refuse_b7() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.player_id = 'b7' THEN RAISE EXCEPTION 'refused by the test'; END IF; "
        "RETURN NEW; END $$; "
        "CREATE TRIGGER refuse_b7 BEFORE UPDATE ON classic_issued FOR EACH ROW "
        "EXECUTE FUNCTION refuse_b7()",
        pgUrl_));
    Peek holder(pgUrl_);
    ASSERT_TRUE(holder.ok());
    ASSERT_TRUE(holder.run("BEGIN"));
    ASSERT_EQ(holder.one("SELECT count(*) FROM (SELECT 1 FROM classic_issued WHERE player_id "
                         "LIKE 'hold%' FOR UPDATE) held"),
              std::to_string(kHeld));
    // One held submit at a time, each taken by a writer of its own that then waits on it.
    std::vector<ClassicSubmit> held(kHeld, ClassicSubmit::Failed);
    std::vector<std::thread> holding;
    for (int h = 0; h < kHeld; ++h) {
        holding.emplace_back(
            [&, h] { held[h] = store->submitClassicScore(idOf(kPlayers + h), 1); });
        for (int i = 0; i < 500 && holder.one("SELECT count(*) FROM pg_stat_activity WHERE "
                                              "wait_event_type = 'Lock'") != std::to_string(h + 1);
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<ClassicSubmit> outcomes(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back([&, i] { outcomes[i] = store->submitClassicScore(idOf(i), 50 + i); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(holder.run("COMMIT"));
    for (auto& t : holding) t.join();
    for (auto& t : threads) t.join();
    for (const ClassicSubmit h : held) EXPECT_EQ(h, ClassicSubmit::Recorded);
    Peek peek(pgUrl_);
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "b" + std::to_string(i);
        const bool refused = i == 7;
        EXPECT_EQ(outcomes[i], refused ? ClassicSubmit::Failed : ClassicSubmit::Recorded) << id;
        EXPECT_EQ(peek.one("SELECT count(*) FROM classic_results WHERE player_id = '" + id + "'"),
                  refused ? "0" : "1")
            << id;
        EXPECT_EQ(peek.one("SELECT submitted FROM classic_issued WHERE player_id = '" + id + "'"),
                  refused ? "0" : "1")
            << id;
    }
    EXPECT_EQ(peek.one("SELECT sum(players) FROM rank_buckets WHERE ranking = 0"),
              std::to_string(kPlayers - 1 + kHeld));
}

TEST_F(StoreAgreement, ADatabaseOfANewerServerIsRefused) {
    pg_.reset();
    ASSERT_TRUE(PgCluster::shared().execute(
        "UPDATE meta SET value = '99' WHERE key = 'schema_version'", pgUrl_));
    EXPECT_FALSE(GameStore::openPostgres(pgUrl_, 1));
    // Putting the version back makes the same schema open again, which shows that the version row
    // alone caused the refusal.
    ASSERT_TRUE(PgCluster::shared().execute(
        "UPDATE meta SET value = '1' WHERE key = 'schema_version'", pgUrl_));
    EXPECT_TRUE(GameStore::openPostgres(pgUrl_, 1));
    // Nothing listens there: one error line, no store.
    EXPECT_FALSE(GameStore::openPostgres(
        "host=" + (dir_.path() / "nowhere").string() + " dbname=x connect_timeout=2", 1));
}

}  // namespace

// The game server's SQLite store, on real files in a temporary folder.
#include "server/store/GameStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "server/store/NoWait.h"
#include "server/store/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace {

using server::store::ClassicSubmit;
using server::store::Created;
using server::store::GameStore;
using server::store::ScoredWord;
using server::store::Status;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("lexitorn-store-test-" + std::to_string(rd()) + std::to_string(rd()));
        store_ = GameStore::open(dir_);
        ASSERT_TRUE(store_);
    }
    void TearDown() override {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void reopen() {
        store_.reset();
        store_ = GameStore::open(dir_);
        ASSERT_TRUE(store_);
    }
    // Closes the store, runs `sql` on its file directly (as an older server or an operator
    // would have left it) and opens it again.
    void editFile(const char* sql) {
        store_.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        reopen();
    }
    std::string file() const { return (dir_ / server::store::kDatabaseFileName).string(); }
    // An empty store in a new folder.
    void startOver() {
        TearDown();
        SetUp();
    }
    void createPlayers(std::initializer_list<const char*> ids) {
        for (const char* id : ids) ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
    }
    // Issues a game allowing `max` and submits `score`.
    ClassicSubmit playClassic(const std::string& id, std::int64_t max, std::int64_t score) {
        const auto n = store_->nextCounter("classic_games");
        EXPECT_TRUE(n);
        EXPECT_EQ(store_->issueClassicGame(id, *n, max), Status::Ok);
        return store_->submitClassicScore(id, score);
    }

    std::filesystem::path dir_;
    std::unique_ptr<GameStore> store_;
};

TEST_F(StoreTest, PlayersAreCreatedOnceAndKeepTheirFirstName) {
    EXPECT_EQ(store_->createPlayer("111", "gs_abc12d"), Created::Created);
    EXPECT_EQ(store_->createPlayer("111", "other"), Created::Exists);
    const auto p = store_->player("111");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.value.nickname, "gs_abc12d");
    EXPECT_EQ(p.value.coins, 0);
    // No count can make up for another here, so a sum of 0 means that all four start at 0.
    EXPECT_EQ(
        p.value.huntercount + p.value.mastercount + p.value.legendcount + p.value.boardrecordcount,
        0);
    // The public id is generated and must differ from the player's own id.
    EXPECT_FALSE(p.value.publicId.empty());
    EXPECT_NE(p.value.publicId, "111");

    // Writes to an unknown player report NotFound, like reads, instead of creating one.
    EXPECT_EQ(store_->player("222").status, Status::NotFound);
    EXPECT_EQ(store_->setNickname("222", "x"), Status::NotFound);
    EXPECT_EQ(store_->setCoins("222", 5), Status::NotFound);
    EXPECT_EQ(store_->setCoins("111", 120), Status::Ok);
    EXPECT_EQ(store_->player("111").value.coins, 120);
}

TEST_F(StoreTest, SqlMetacharactersAreStoredAsPlainText) {
    // Pasted into a statement, the quote would end the string and the rest would run as SQL. The
    // later lookups show that the table and both rows are still there.
    const std::string id = "1'; DROP TABLE players;--";
    const std::string name = "x\"); DELETE FROM players; --";
    EXPECT_EQ(store_->createPlayer(id, name), Created::Created);
    EXPECT_EQ(store_->createPlayer("plain", "gs_plain"), Created::Created);
    ASSERT_TRUE(store_->player(id));
    EXPECT_EQ(store_->player(id).value.nickname, name);
    EXPECT_TRUE(store_->player("plain"));
    // As pasted SQL this condition would match every row; as a bound value it matches no id.
    EXPECT_EQ(store_->player("' OR '1'='1").status, Status::NotFound);
}

TEST_F(StoreTest, ClassicScoreIsCheckedAgainstTheLastIssuedGame) {
    ASSERT_EQ(store_->createPlayer("a", "alice"), Created::Created);
    // A known player without a game and an unknown player get different answers.
    EXPECT_EQ(store_->submitClassicScore("a", 10), ClassicSubmit::NoGame);
    EXPECT_EQ(store_->submitClassicScore("nobody", 10), ClassicSubmit::UnknownPlayer);

    const auto n = store_->nextCounter("classic_games");
    ASSERT_TRUE(n);
    ASSERT_EQ(store_->issueClassicGame("a", *n, 500), Status::Ok);
    // The maximum itself is allowed: 501 and -1 are refused, 500 is taken below. A refused score
    // does not use up the game, or that 500 would come back as AlreadySubmitted.
    EXPECT_EQ(store_->submitClassicScore("a", 501), ClassicSubmit::OverMaximum);
    EXPECT_EQ(store_->submitClassicScore("a", -1), ClassicSubmit::OverMaximum);
    EXPECT_EQ(store_->classicStanding("a").status, Status::NotFound);  // nothing recorded
    EXPECT_EQ(store_->submitClassicScore("a", 500), ClassicSubmit::Recorded);
    EXPECT_EQ(store_->submitClassicScore("a", 1), ClassicSubmit::AlreadySubmitted);

    // A second game shows the two measures apart: points add up, 500 + 200 = 700, while the
    // leaderboard keeps the better game, 500.
    EXPECT_EQ(playClassic("a", 500, 200), ClassicSubmit::Recorded);
    const auto standing = store_->classicStanding("a");
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing.value.points, 700);  // accumulated total
    EXPECT_EQ(standing.value.rank, 1);
    const auto top = store_->classicTop(50);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 1u);
    EXPECT_EQ(top->front().score, 500);  // best game
}

TEST_F(StoreTest, ClassicRankingOrdersByBestScoreAndEarlierBestFirst) {
    for (const char* id : {"a", "b", "c", "d"})
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
    EXPECT_EQ(playClassic("a", 1000, 300), ClassicSubmit::Recorded);
    EXPECT_EQ(playClassic("b", 1000, 700), ClassicSubmit::Recorded);
    EXPECT_EQ(playClassic("c", 1000, 700), ClassicSubmit::Recorded);  // ties b, reached later
    EXPECT_EQ(playClassic("a", 1000, 900), ClassicSubmit::Recorded);
    const auto top = store_->classicTop(3);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 3u);
    EXPECT_EQ((*top)[0].id, "a");
    EXPECT_EQ((*top)[1].id, "b");
    EXPECT_EQ((*top)[2].id, "c");
    // Rank follows the best game, not the total: a leads with 900, though its points are 300 + 900
    // = 1200.
    EXPECT_EQ(store_->classicStanding("a").value.rank, 1);
    EXPECT_EQ(store_->classicStanding("b").value.rank, 2);
    EXPECT_EQ(store_->classicStanding("c").value.rank, 3);
    EXPECT_EQ(store_->classicStanding("a").value.points, 1200);
    // A player who exists but has recorded no score has no standing.
    EXPECT_EQ(store_->classicStanding("d").status, Status::NotFound);
}

TEST_F(StoreTest, ClassicRankFollowsAPlayersChangingBest) {
    // Each row: the games played in order (player, score), then the rank of "c" afterwards.
    // A player's earlier best must leave the ranking when a new best replaces it.
    const struct {
        std::vector<std::pair<std::string, std::int64_t>> games;
        // In the first row a's best goes from 10 to 50, so c is 2nd; a leftover 10 would make it
        // 3rd. In the second, a ends on 30 (the final 1 changes nothing) and b on 20, so c is 3rd.
        // In the third, a has 8 and b 7, and a leftover 6 would push c to 4th.
        std::int64_t rankOfC;
    } cases[] = {
        {{{"a", 10}, {"c", 5}, {"a", 50}}, 2},
        {{{"a", 10}, {"b", 20}, {"c", 5}, {"a", 30}, {"a", 1}}, 3},
        {{{"a", 6}, {"c", 5}, {"a", 8}, {"b", 7}}, 3},
    };
    for (const auto& c : cases) {
        // Each row needs an empty store, or players of the row before would still be ranked above
        // c.
        startOver();
        std::set<std::string> created;
        for (const auto& [id, score] : c.games) {
            // insert().second is true only for an id not seen before, so each player is created
            // once.
            if (created.insert(id).second) store_->createPlayer(id, id);
            ASSERT_EQ(playClassic(id, 1000, score), ClassicSubmit::Recorded);
        }
        const auto standing = store_->classicStanding("c");
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing.value.rank, c.rankOfC) << "after " << c.games.size() << " games";
        // One leaderboard row per player, however many games they played.
        EXPECT_EQ(store_->classicTop(50)->size(), created.size());
    }
}

TEST_F(StoreTest, RanksAreRightWhileTheIndexIsBuiltAndAfterItIsPutToUse) {
    // Scores with ties, so the order also rests on who reached a score first.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> best;  // id: score, game
    const auto play = [&](const std::string& id, std::int64_t score) {
        if (!best.count(id)) {
            ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
        }
        const auto n = store_->nextCounter("classic_games");
        ASSERT_TRUE(n);
        ASSERT_EQ(store_->issueClassicGame(id, *n, 1000), Status::Ok);
        ASSERT_EQ(store_->submitClassicScore(id, score), ClassicSubmit::Recorded);
        if (!best.count(id) || score > best[id].first) best[id] = {score, *n};
    };
    const auto expectRanks = [&](const char* when) {
        std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> order;
        for (const auto& [id, b] : best) order.emplace_back(-b.first, b.second, id);
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::string& id = std::get<2>(order[i]);
            EXPECT_EQ(store_->classicStanding(id).value.rank, static_cast<int>(i + 1))
                << id << " " << when;
        }
    };
    for (const auto& [id, score] : std::vector<std::pair<std::string, std::int64_t>>{
             {"a", 300}, {"b", 700}, {"c", 500}, {"d", 700}, {"e", 100}, {"f", 500}})
        play(id, score);
    store_.reset();

    // The build is held after it read the classic table, until released.
    std::mutex gateMutex;
    std::condition_variable gateMoved;
    bool held = false, released = false;
    auto store = server::store::SqliteStore::open(dir_, [&] {
        std::unique_lock lock(gateMutex);
        if (held) return;  // the contest ranking's build goes through
        held = true;
        gateMoved.notify_all();
        gateMoved.wait(lock, [&] { return released; });
    });
    ASSERT_TRUE(store);
    {
        std::unique_lock lock(gateMutex);
        ASSERT_TRUE(gateMoved.wait_for(lock, std::chrono::seconds(30), [&] { return held; }));
    }
    store_ = std::move(store);
    EXPECT_FALSE(store_->ready());
    expectRanks("before any change");
    // Moves the build did not read: a player passes everyone, another enters, one improves
    // to a tie reached later than the others'.
    play("e", 900);
    play("g", 600);
    play("a", 700);
    expectRanks("while the index is built");
    EXPECT_FALSE(store_->ready());
    {
        std::lock_guard lock(gateMutex);
        released = true;
    }
    gateMoved.notify_all();
    for (int i = 0; i < 30000 && !store_->ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(store_->ready());
    expectRanks("once the index is built");
    play("f", 800);
    expectRanks("after a move on the built index");
}

TEST_F(StoreTest, ClassicPlayerEqualingTheirOwnBestKeepsTheEarlierMoment) {
    createPlayers({"a", "b"});
    ASSERT_EQ(playClassic("a", 1000, 100), ClassicSubmit::Recorded);
    ASSERT_EQ(playClassic("b", 1000, 100), ClassicSubmit::Recorded);
    ASSERT_EQ(playClassic("a", 1000, 100), ClassicSubmit::Recorded);  // equals, does not beat
    // Had a's second 100 renewed its moment, b's 100 would now be the earlier one and b would
    // lead.
    const auto top = store_->classicTop(50);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 2u);
    EXPECT_EQ((*top)[0].id, "a");
    EXPECT_EQ((*top)[1].id, "b");
    EXPECT_EQ(store_->classicStanding("a").value.rank, 1);
    EXPECT_EQ(store_->classicStanding("b").value.rank, 2);
    reopen();  // the order is stored, not only held in memory
    EXPECT_EQ(store_->classicStanding("a").value.rank, 1);
    EXPECT_EQ(store_->classicStanding("b").value.rank, 2);
}

// The leaderboards' first rows are kept between reads; after every change they must still be
// what a store opened afresh on the same file reads from the tables.
// The leaderboards show the first 50 rows, which the SQLite store keeps between reads.
constexpr int kKept = 50;

TEST_F(StoreTest, KeptLeaderboardRowsFollowEveryChangeThatMovesThem) {
    const auto rowsOf = [](const std::vector<server::store::RankRow>& rows) {
        std::vector<std::tuple<std::string, std::string, std::string, std::int64_t>> out;
        for (const auto& r : rows) out.emplace_back(r.id, r.publicId, r.nickname, r.score);
        return out;
    };
    const auto expectFresh = [&](const std::string& after) {
        auto fresh = GameStore::open(dir_);
        ASSERT_TRUE(fresh);
        for (int limit : {50, 10, 0}) {
            const auto kept = store_->classicTop(limit);
            const auto read = fresh->classicTop(limit);
            ASSERT_TRUE(kept && read);
            EXPECT_EQ(rowsOf(*kept), rowsOf(*read)) << "top " << limit << " after " << after;
        }
        const auto kept = store_->contestTop(50);
        ASSERT_TRUE(kept);
        EXPECT_EQ(rowsOf(*kept), rowsOf(*fresh->contestTop(50))) << "contest after " << after;
    };
    for (int i = 0; i < 70; ++i) {
        const std::string id = "p" + std::to_string(i);
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
        ASSERT_EQ(playClassic(id, 10000, 100 + i * 10), ClassicSubmit::Recorded);  // p69 first
    }
    expectFresh("the first scores");
    // Rank 50 is p20 (300), rank 51 p19 (290).
    const struct {
        const char* what;
        const char* id;
        std::int64_t score;  // < 0: a new nickname instead
    } changes[] = {
        {"a score outside the first rows", "p0", 150},
        {"the last kept player climbing", "p20", 905},
        {"a player entering at the bottom", "p19", 301},
        {"a new player at the top", "new", 5000},
        {"a lower game of the leader", "new", 10},
        {"a rename outside the first rows", "p1", -1},
        {"a rename of the leader", "new", -1},
        {"a tie with the last kept player", "p18", 301},
        {"the 51st overtaking the 50th", nullptr, 0},  // found when it comes
    };
    for (const auto& c : changes) {
        std::string id = c.id != nullptr ? c.id : "";
        std::int64_t score = c.score;
        if (c.id == nullptr) {
            // More rows than are kept: read from the table.
            const auto direct = store_->classicTop(kKept + 1);
            ASSERT_TRUE(direct && direct->size() == kKept + 1u);
            id = (*direct)[kKept].id;
            score = (*direct)[kKept - 1].score + 1;
        }
        if (score < 0) {
            ASSERT_EQ(store_->setNickname(id, "renamed-" + id), Status::Ok);
        } else {
            store_->createPlayer(id, id);
            ASSERT_EQ(playClassic(id, 10000, score), ClassicSubmit::Recorded) << c.what;
        }
        expectFresh(c.what);
    }
    // A contest cycle's points enter the contest leaderboard the same way.
    const auto cycle = store_->cycle(0, 1000, 500, "ABCDEFGHIJKLMNOPQRS");
    ASSERT_TRUE(cycle);
    ASSERT_TRUE(store_->contestTop(50));  // kept while still empty
    ASSERT_TRUE(store_->addContestWords(cycle->id, "p3", {{"ONE", 3}}, "ONE"));
    ASSERT_TRUE(store_->finalizeCycle(cycle->id, 10));
    expectFresh("a closed cycle");
    ASSERT_EQ(store_->setNickname("p3", "contest-renamed"), Status::Ok);
    expectFresh("a rename of the contest leader");
}

// Submits from many threads at once: each issued game takes exactly one score, whoever sends
// it, and every recorded score is in the standings and the leaderboard.
TEST_F(StoreTest, ConcurrentSubmitsRecordEachGameOnce) {
    constexpr int kPlayers = 120;
    constexpr int kThreads = 12;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "c" + std::to_string(i);
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
        const auto n = store_->nextCounter("classic_games");
        ASSERT_TRUE(n);
        ASSERT_EQ(store_->issueClassicGame(id, *n, 1000), Status::Ok);
    }
    // Every thread submits for every player, in an order of its own, with its own score; the
    // last thread also sends a score over the maximum, which never counts.
    std::vector<std::vector<ClassicSubmit>> outcomes(kThreads,
                                                     std::vector<ClassicSubmit>(kPlayers));
    // The result table has its full size before the threads start, and each thread writes only its
    // own row, so the table needs no lock.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<int> order(kPlayers);
            std::iota(order.begin(), order.end(), 0);
            // Seeding with the thread number gives each thread its own order, the same one on
            // every run.
            std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
            for (int i : order)
                outcomes[t][i] = store_->submitClassicScore(
                    "c" + std::to_string(i), t == kThreads - 1 ? 1001 : 10 * (t + 1) + i);
        });
    for (auto& th : threads) th.join();
    for (int i = 0; i < kPlayers; ++i) {
        int recordedBy = -1;
        for (int t = 0; t < kThreads; ++t) {
            const ClassicSubmit o = outcomes[t][i];
            // Which answer the last thread gets depends on timing: OverMaximum while the game is
            // still open, AlreadySubmitted once another thread's score is in.
            if (t == kThreads - 1) {
                EXPECT_TRUE(o == ClassicSubmit::OverMaximum ||
                            o == ClassicSubmit::AlreadySubmitted);
            } else if (o == ClassicSubmit::Recorded) {
                EXPECT_EQ(recordedBy, -1) << "player " << i << " recorded twice";
                recordedBy = t;
            } else {
                EXPECT_EQ(o, ClassicSubmit::AlreadySubmitted) << "player " << i;
            }
        }
        // Together with the check above this means exactly one winner: not two, and not none.
        ASSERT_NE(recordedBy, -1) << "player " << i << " recorded by nobody";
        const auto standing = store_->classicStanding("c" + std::to_string(i));
        ASSERT_TRUE(standing);
        // For one player the threads' scores lie 10 apart, so the total shows whose score was
        // stored. If thread 2 won for player 5, it is 10 * 3 + 5 = 35; a second recorded score
        // would make it larger.
        EXPECT_EQ(standing.value.points, 10 * (recordedBy + 1) + i);
    }
    const auto top = store_->classicTop(50);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 50u);
    // The list and the single standings must agree on every place, also where different players
    // have equal scores: thread 0 for player 10 and thread 1 for player 0 both send 20.
    for (std::size_t k = 0; k < top->size(); ++k)
        EXPECT_EQ(store_->classicStanding((*top)[k].id).value.rank, static_cast<int>(k + 1));
    reopen();  // what was answered is what was stored
    // top is still the list read before the restart, so ranks built from the file are compared
    // with the earlier answer.
    for (std::size_t k = 0; k < top->size(); ++k)
        EXPECT_EQ(store_->classicStanding((*top)[k].id).value.rank, static_cast<int>(k + 1));
}

// Players climbing into the first rows while others read them: a read that began before a
// change must not be kept after it, so once everyone stops the kept rows are what the table
// holds.
TEST_F(StoreTest, KeptLeaderboardRowsReadDuringChangesEndEqualToTheTable) {
    constexpr int kWriters = 4;
    constexpr int kClimbs = 20;  // per writer and round
    for (int i = 0; i < 2 * kKept; ++i) {
        const std::string id = "r" + std::to_string(i);
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
        ASSERT_EQ(playClassic(id, 1000000, 1000 + i), ClassicSubmit::Recorded);
    }
    const auto ids = [](const std::vector<server::store::RankRow>& rows) {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (const auto& r : rows) out.emplace_back(r.id, r.score);
        return out;
    };
    // Each round gives a read that overlaps the last change another chance to be kept.
    for (int round = 0; round < 4; ++round) {
        std::atomic<int> writing{kWriters};
        std::atomic<bool> failed{false};
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w)
            threads.emplace_back([&, w] {
                // Each climb takes a new player from below the first rows to the top.
                for (int k = 0; k < kClimbs; ++k) {
                    const std::string id = "c" + std::to_string(round) + "-" + std::to_string(w) +
                                           "-" + std::to_string(k);
                    const auto n = store_->nextCounter("classic_games");
                    if (store_->createPlayer(id, id) != Created::Created || !n ||
                        store_->issueClassicGame(id, *n, 1000000) != Status::Ok ||
                        store_->submitClassicScore(id, 2000 + kWriters * (kClimbs * round + k) +
                                                           w) != ClassicSubmit::Recorded)
                        failed = true;
                }
                --writing;
            });
        for (int r = 0; r < 4; ++r)
            threads.emplace_back([&] {
                while (writing > 0)
                    if (!store_->classicTop(kKept)) failed = true;
            });
        for (auto& t : threads) t.join();
        ASSERT_FALSE(failed);
        const auto kept = store_->classicTop(kKept);
        auto direct = store_->classicTop(kKept + 1);  // more rows than are kept: from the table
        ASSERT_TRUE(kept && direct && direct->size() == kKept + 1u);
        direct->pop_back();
        EXPECT_EQ(ids(*kept), ids(*direct)) << "round " << round;
    }
}

// One submit of a batch whose write fails (a trigger of the test's own refuses its second
// statement) is rolled back to its savepoint: that player has no result and the game stays
// open; every other submit of the batch is recorded.
TEST_F(StoreTest, AnIssuedGameAndAnAcceptedSubmitAreCommittedBeforeTheirCallsReturn) {
    // Many threads at once, so the games and the submits go in batches; each thread looks at
    // the file through a connection of its own the moment a call returns.
    constexpr int kThreads = 16, kEach = 8;
    for (int i = 0; i < kThreads * kEach; ++i) {
        const std::string id = "k" + std::to_string(i);
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
    }
    std::atomic<int> issued{0}, recorded{0}, seenCommitted{0}, unknownRefused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
                return;
            sqlite3_busy_timeout(db, 3000);
            const auto countOf = [db](const std::string& q) {
                sqlite3_stmt* st = nullptr;
                int n = -1;
                if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW)
                    n = sqlite3_column_int(st, 0);
                sqlite3_finalize(st);
                return n;
            };
            // A game for nobody, in the same batches: refused, and the others still written.
            if (store_->issueClassicGame("nobody" + std::to_string(t), 1, 100) == Status::NotFound)
                ++unknownRefused;
            for (int k = 0; k < kEach; ++k) {
                const int n = t * kEach + k;
                const std::string id = "k" + std::to_string(n);
                if (store_->issueClassicGame(id, n + 1, 100) != Status::Ok) continue;
                ++issued;
                if (countOf("SELECT count(*) FROM classic_issued WHERE player_id = '" + id +
                            "' AND game_number = " + std::to_string(n + 1)) == 1)
                    ++seenCommitted;
                if (store_->submitClassicScore(id, 40 + k) != ClassicSubmit::Recorded) continue;
                ++recorded;
                if (countOf("SELECT count(*) FROM classic_results WHERE player_id = '" + id +
                            "'") == 1)
                    ++seenCommitted;
            }
            sqlite3_close(db);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(unknownRefused.load(), kThreads);
    EXPECT_EQ(issued.load(), kThreads * kEach);
    EXPECT_EQ(recorded.load(), kThreads * kEach);
    EXPECT_EQ(seenCommitted.load(), 2 * kThreads * kEach);
}

TEST_F(StoreTest, AFailedSubmitInABatchLeavesNothingAndTheOthersAreRecorded) {
    constexpr int kPlayers = 24;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "b" + std::to_string(i);
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
        ASSERT_EQ(store_->issueClassicGame(id, i + 1, 100), Status::Ok);
    }
    editFile(
        "CREATE TRIGGER refuse_b7 BEFORE UPDATE ON classic_issued WHEN NEW.player_id = 'b7' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    std::vector<ClassicSubmit> outcomes(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back(
            [&, i] { outcomes[i] = store_->submitClassicScore("b" + std::to_string(i), 50 + i); });
    for (auto& t : threads) t.join();
    reopen();  // what was committed
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "b" + std::to_string(i);
        const bool refused = i == 7;
        EXPECT_EQ(outcomes[i], refused ? ClassicSubmit::Failed : ClassicSubmit::Recorded) << id;
        EXPECT_EQ(store_->classicStanding(id).status, refused ? Status::NotFound : Status::Ok)
            << id;
        EXPECT_EQ(store_->lastClassicGame(id).value.submitted, !refused) << id;
    }
    EXPECT_EQ(store_->classicTop(kKept)->size(), kPlayers - 1u);
}

TEST_F(StoreTest, ContestPointsRankFollowsGrowingTotals) {
    createPlayers({"a", "b", "c"});
    // Each cycle: who scores what; points add up over the cycles.
    const std::vector<std::vector<std::pair<std::string, int>>> cycles = {
        {{"a", 10}, {"c", 5}},
        {{"a", 40}},
        {{"b", 7}},
        {{"b", 50}},
    };
    // Totals after each cycle: a 10, c 5; then a 50; then b 7; then b 57. So c is 2nd, 2nd, 3rd,
    // 3rd. If a's old 10 or b's old 7 stayed in the ranking, c would drop one place too far.
    const std::int64_t rankOfC[] = {2, 2, 3, 3};
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const auto cycle =
            store_->cycle(static_cast<std::int64_t>(i) * 1000, 1000, 500, "ABCDEFGHIJKLMNOPQRS");
        ASSERT_TRUE(cycle);
        // A word counts once per cycle, not once for ever: a plays "Wa" in the first two cycles
        // and gets 10 + 40 = 50. Nobody plays the keyword.
        for (const auto& [id, points] : cycles[i])
            ASSERT_TRUE(store_->addContestWords(cycle->id, id, {{"W" + id, points}}, "KEY"));
        ASSERT_TRUE(store_->finalizeCycle(cycle->id, 3));
        // Read only after the cycle is closed, when its points have entered the standings.
        EXPECT_EQ(store_->contestStanding("c").value.rank, rankOfC[i]) << "after cycle " << i;
    }
    EXPECT_EQ(store_->contestStanding("a").value.points, 50);
    EXPECT_EQ(store_->contestStanding("b").value.points, 57);
    EXPECT_EQ(store_->contestStanding("b").value.rank, 1);
    EXPECT_EQ(store_->contestStanding("a").value.rank, 2);
}

TEST_F(StoreTest, ContestWordsMergeAndCycleCloseGivesBadgesOnce) {
    for (const char* id : {"a", "b", "c"})
        ASSERT_EQ(store_->createPlayer(id, id), Created::Created);
    const std::string letters = "ABCDEFGHIJKLMNOPQRS";
    const auto cycle = store_->cycle(160000, 160000, 120000, letters);
    ASSERT_TRUE(cycle);
    // The same cycle found again keeps its letters.
    const auto again = store_->cycle(160000, 160000, 120000, "SRQPONMLKJIHGFEDCBA");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, cycle->id);
    EXPECT_EQ(again->letters, letters);

    // Board of three words; keyword "KEY".
    const ScoredWord key{"KEY", 8}, one{"ONE", 3}, two{"TWO", 6};
    // The same word twice in one call counts once: 3 points, one word added.
    auto r = store_->addContestWords(cycle->id, "a", {one, one}, "KEY");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value.score, 3);
    EXPECT_EQ(r.value.added, 1u);
    r = store_->addContestWords(cycle->id, "a", {one}, "KEY");  // a repeat adds nothing
    // The score returned is the player's total in this cycle, not what the call added.
    EXPECT_EQ(r.value.score, 3);
    EXPECT_EQ(r.value.added, 0u);
    ASSERT_TRUE(
        store_->addContestWords(cycle->id, "b", {key}, "KEY"));  // b finds the keyword first
    // a now has 3 + 8 + 6 = 17 and all three words, but b was first with the keyword.
    ASSERT_TRUE(store_->addContestWords(cycle->id, "a", {key, two}, "KEY"));
    ASSERT_TRUE(store_->addContestWords(cycle->id, "c", {two}, "KEY"));
    // The words come back in the order they were added, not sorted.
    EXPECT_EQ(*store_->contestWords(cycle->id, "a"),
              (std::vector<std::string>{"ONE", "KEY", "TWO"}));

    const auto ranking = store_->cycleRanking(cycle->id, 50);
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->size(), 3u);
    EXPECT_EQ((*ranking)[0].id, "a");  // 17
    EXPECT_EQ((*ranking)[1].id, "b");  // 8
    EXPECT_EQ((*ranking)[2].id, "c");  // 6

    // The third argument of cycle() sets when it is due, counted from its start: at 279999 it is
    // not yet, at 280000 it is.
    EXPECT_EQ(store_->cyclesToFinalize(160000 + 119999)->size(), 0u);
    ASSERT_EQ(store_->cyclesToFinalize(160000 + 120000)->size(), 1u);
    // The 3 is the number of words on the board, so a, who found them all, is the legend. The
    // keyword badge goes to b for finding it first, the master badge to a for the highest score.
    const auto summary = store_->finalizeCycle(cycle->id, 3);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary.value.hunter, "b");
    EXPECT_EQ(summary.value.master, "a");
    EXPECT_EQ(summary.value.legends, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(summary.value.boardRecord);
    // A closed cycle cannot be closed again, which would repeat the badges, and it takes no more
    // words.
    EXPECT_EQ(store_->finalizeCycle(cycle->id, 3).status, Status::NotFound);
    EXPECT_EQ(store_->addContestWords(cycle->id, "c", {one}, "KEY").status, Status::NotFound);

    const auto a = store_->player("a").value;
    const auto b = store_->player("b").value;
    EXPECT_EQ(a.mastercount, 1);
    EXPECT_EQ(a.legendcount, 1);
    EXPECT_EQ(a.boardrecordcount, 1);
    EXPECT_EQ(a.huntercount, 0);
    EXPECT_EQ(b.huntercount, 1);
    EXPECT_EQ(b.mastercount + b.legendcount + b.boardrecordcount, 0);
    EXPECT_EQ(store_->boardRecord(letters).value.score, 17);
    EXPECT_EQ(store_->contestStanding("a").value.points, 17);
    // c's 6 points rank behind a's 17 and b's 8.
    EXPECT_EQ(store_->contestStanding("c").value.rank, 3);

    // A later cycle on the same board: the record falls only to a higher score.
    const auto second = store_->cycle(320000, 160000, 120000, letters);
    ASSERT_TRUE(second);
    ASSERT_TRUE(store_->addContestWords(second->id, "c", {one, two}, "KEY"));  // 9 < 17
    ASSERT_TRUE(store_->finalizeCycle(second->id, 3));
    EXPECT_EQ(store_->player("c").value.boardrecordcount, 0);
    // c is alone in this cycle and so its master, even with a score below the board record.
    EXPECT_EQ(store_->player("c").value.mastercount, 1);
    EXPECT_EQ(store_->boardRecord(letters).value.score, 17);
    EXPECT_EQ(store_->contestStanding("c").value.points, 15);
    // c's 6 + 9 = 15 now passes b's 8, while a stays first with 17.
    const auto top = store_->contestTop(50);
    ASSERT_EQ(top->size(), 3u);
    EXPECT_EQ((*top)[0].id, "a");
    EXPECT_EQ((*top)[1].id, "c");
    EXPECT_EQ((*top)[2].id, "b");
}

TEST_F(StoreTest, ReopeningKeepsEverything) {
    ASSERT_EQ(store_->createPlayer("a", "alice"), Created::Created);
    ASSERT_EQ(store_->createPlayer("b", "bobby"), Created::Created);
    ASSERT_EQ(store_->setCoins("a", 42), Status::Ok);
    ASSERT_EQ(playClassic("b", 100, 60), ClassicSubmit::Recorded);
    ASSERT_EQ(playClassic("a", 100, 80), ClassicSubmit::Recorded);
    // This game is issued but left unplayed, so the restart happens with a game open.
    const auto n = store_->nextCounter("classic_games");
    ASSERT_EQ(store_->issueClassicGame("a", *n, 90), Status::Ok);
    ASSERT_EQ(store_->setMeta("seed", "77"), Status::Ok);
    const auto cycle = store_->cycle(0, 1000, 500, "ABCDEFGHIJKLMNOPQRS");
    ASSERT_TRUE(store_->addContestWords(cycle->id, "a", {{"ONE", 3}}, "ONE"));

    reopen();
    EXPECT_EQ(store_->player("a").value.coins, 42);
    EXPECT_EQ(store_->player("a").value.nickname, "alice");
    EXPECT_EQ(store_->classicStanding("a").value.points, 80);
    EXPECT_EQ(store_->classicStanding("a").value.rank, 1);  // rankings are read back too
    EXPECT_EQ(store_->classicStanding("b").value.rank, 2);
    EXPECT_EQ(store_->meta("seed").value, "77");
    // The counter goes on after the last number handed out, so no game number is used twice.
    EXPECT_EQ(*store_->nextCounter("classic_games"), *n + 1);
    EXPECT_EQ(*store_->contestWords(cycle->id, "a"), std::vector<std::string>{"ONE"});
    // The game issued before the restart still takes its score, with its own maximum.
    EXPECT_EQ(store_->submitClassicScore("a", 91), ClassicSubmit::OverMaximum);
    EXPECT_EQ(store_->submitClassicScore("a", 90), ClassicSubmit::Recorded);
}

// Players stored by older servers: no digest (NULL, or an empty text), or a digest issued
// but never carried by a request. Whatever they hold, a digest is never replaced; one that a
// request carries is confirmed; all of it survives a restart.
TEST_F(StoreTest, AStoredDigestIsNeverReplacedWhateverStateAnOlderServerLeftIt) {
    createPlayers({"null", "empty", "issued"});
    editFile(
        "UPDATE players SET secret_digest = '' WHERE id = 'empty';"
        "UPDATE players SET secret_digest = 'old', secret_confirmed = 0 WHERE id = 'issued';");
    reopen();
    const struct {
        const char* id;
        Status bind;         // setSecretDigest(id, "new")
        const char* digest;  // then stored
        bool confirmed;      // then stored
        Status confirmOld;   // confirmSecret(id, "old")
    } cases[] = {
        {"null", Status::Ok, "new", true, Status::NotFound},
        {"empty", Status::Ok, "new", true, Status::NotFound},
        {"issued", Status::NotFound, "old", true, Status::Ok},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store_->setSecretDigest(c.id, "new"), c.bind) << c.id;
        EXPECT_EQ(store_->confirmSecret(c.id, "old"), c.confirmOld) << c.id;
        EXPECT_EQ(store_->setSecretDigest(c.id, "newer"), Status::NotFound) << c.id;
    }
    reopen();
    for (const auto& c : cases) {
        const auto kept = store_->playerSecret(c.id);
        ASSERT_EQ(kept.status, Status::Ok) << c.id;
        EXPECT_EQ(kept.value.digest, c.digest) << c.id;
        EXPECT_EQ(kept.value.confirmed, c.confirmed) << c.id;
    }
}

TEST_F(StoreTest, AFileOfSchemaOneIsUpgradedInPlaceAndKeepsItsPlayers) {
    createPlayers({"601"});
    ASSERT_EQ(store_->setCoins("601", 42), Status::Ok);
    // The file as the first schema wrote it: no digest column, version 1.
    editFile(
        "ALTER TABLE players DROP COLUMN secret_digest;"
        "ALTER TABLE players DROP COLUMN secret_confirmed;"
        "UPDATE meta SET value = '1' WHERE key = 'schema_version';");
    reopen();
    EXPECT_EQ(store_->meta("schema_version").value, std::to_string(server::store::kSchemaVersion));
    const auto p = store_->player("601");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.value.coins, 42);
    EXPECT_EQ(store_->playerSecret("601").value.digest, "");
    EXPECT_EQ(store_->setSecretDigest("601", "d"), Status::Ok);
    EXPECT_EQ(store_->confirmSecret("601", "d"), Status::NotFound);  // bound confirmed
    // Opening it again upgrades nothing twice.
    reopen();
    EXPECT_EQ(store_->playerSecret("601").value.digest, "d");
    EXPECT_TRUE(store_->playerSecret("601").value.confirmed);
}

TEST(StoreOpen, RefusesAFileThatIsNotADatabaseAndLeavesItAlone) {
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("lexitorn-store-bad-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const auto file = dir / server::store::kDatabaseFileName;
    const std::string junk(4096, 'x');
    {
        std::ofstream out(file, std::ios::binary);
        out << junk;
    }
    EXPECT_FALSE(GameStore::open(dir));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Refusing is not enough: the file must be unchanged byte for byte, neither overwritten nor
    // started afresh.
    EXPECT_EQ(kept, junk);
    std::filesystem::remove_all(dir);
}

TEST(StoreOpen, RefusesADatabaseOfANewerSchema) {
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("lexitorn-store-new-" + std::to_string(rd()));
    {
        // open() makes a valid database here, and only its version is then raised by one. The
        // scope closes the store, so the next open() reads the raised version from the file.
        auto store = GameStore::open(dir);
        ASSERT_TRUE(store);
        ASSERT_EQ(
            store->setMeta("schema_version", std::to_string(server::store::kSchemaVersion + 1)),
            Status::Ok);
    }
    EXPECT_FALSE(GameStore::open(dir));
    std::filesystem::remove_all(dir);
}

// A store held by another process (a write transaction left open, a backup tool): every
// write fails after the bounded wait instead of hanging, reads still answer, and nothing the
// failed writes began is left behind; once the file is free the same writes succeed.
TEST_F(StoreTest, AFileHeldByAnotherWriterFailsWritesWithinTheWaitAndHalfWritesNothing) {
    createPlayers({"h"});
    ASSERT_EQ(store_->issueClassicGame("h", 1, 100), Status::Ok);
    const auto cycle = store_->cycle(0, 1000, 500, "ABCDEFGHIJKLMNOPQRS");
    ASSERT_TRUE(cycle);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto writes = [&] {
        return std::tuple(store_->setCoins("h", 7), store_->submitClassicScore("h", 60),
                          store_->addContestWords(cycle->id, "h", {{"ONE", 3}}, "ONE").status);
    };
    EXPECT_EQ(writes(), std::tuple(Status::Failed, ClassicSubmit::Failed, Status::Failed));
    EXPECT_EQ(store_->player("h").status, Status::Ok);  // reads go on beside the writer
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    reopen();
    EXPECT_EQ(store_->player("h").value.coins, 0);
    EXPECT_FALSE(store_->lastClassicGame("h").value.submitted);
    EXPECT_EQ(store_->classicStanding("h").status, Status::NotFound);
    EXPECT_EQ(store_->contestWords(cycle->id, "h"), std::vector<std::string>{});
    EXPECT_EQ(writes(), std::tuple(Status::Ok, ClassicSubmit::Recorded, Status::Ok));
}

TEST_F(StoreTest, ANoWaitScopeReadsOneSnapshotAndThrowsAtAnythingThatWouldWait) {
    using server::store::NoWaitScope;
    using server::store::WouldWait;
    createPlayers({"n"});
    ASSERT_EQ(store_->issueClassicGame("n", 1, 100), Status::Ok);
    for (int i = 0; i < 30000 && !store_->ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(store_->readsWithoutWaiting());
    {
        NoWaitScope scope;
        EXPECT_EQ(store_->player("n").value.coins, 0);
        // A refusal is told from the read; a score that counts needs the writer.
        EXPECT_EQ(store_->submitClassicScore("n", 101), ClassicSubmit::OverMaximum);
        EXPECT_THROW(store_->submitClassicScore("n", 60), WouldWait);
        EXPECT_THROW(store_->setCoins("n", 9), WouldWait);
        // A write committed meanwhile on another thread is not seen: one snapshot.
        std::thread([&] { EXPECT_EQ(store_->setCoins("n", 5), Status::Ok); }).join();
        EXPECT_EQ(store_->player("n").value.coins, 0);
    }
    EXPECT_EQ(store_->player("n").value.coins, 5);
    EXPECT_FALSE(store_->lastClassicGame("n").value.submitted) << "nothing written in the scope";
    // Reads go on while another connection holds the file for writing, and every scope gives
    // its connection back (more scopes than the store has read connections).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 200; ++i) {
        NoWaitScope scope;
        ASSERT_EQ(store_->player("n").value.coins, 5) << "scope " << i;
    }
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(store_->submitClassicScore("n", 60), ClassicSubmit::Recorded);
}

// Only a missing file makes a new database. An empty file where the database should be, or a
// database with damaged pages, stops the store with one error line that names the file and
// what to do, and the file is left as it was.
TEST(StoreOpen, AnEmptyOrDamagedFileStopsTheStoreWithOneLineAndIsLeftAlone) {
    const auto readAll = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto damaged = [](const std::filesystem::path& dir) {
        {
            auto store = GameStore::open(dir);
            ASSERT_TRUE(store);
            for (int i = 0; i < 400; ++i) {
                const std::string id = "player-with-a-longer-id-" + std::to_string(i);
                ASSERT_EQ(store->createPlayer(id, id), Created::Created);
            }
        }
        // Random bytes over every fourth page after the first (which holds the schema).
        const auto file = dir / server::store::kDatabaseFileName;
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        constexpr std::size_t kPage = 4096;
        ASSERT_GT(bytes.size(), 8 * kPage);
        std::mt19937 random(5);
        for (std::size_t page = 1; (page + 1) * kPage <= bytes.size(); page += 4)
            for (std::size_t i = 0; i < kPage; ++i)
                bytes[page * kPage + i] = static_cast<char>(random());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;  // in the error line; nullptr: the store opens
    } cases[] = {
        {"a missing file", [](const std::filesystem::path&) {}, nullptr},
        {"an empty file",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / server::store::kDatabaseFileName, std::ios::binary);
         },
         "is empty"},
        {"damaged pages", damaged, "is damaged"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        c.make(dir.path());
        const auto file = dir.path() / server::store::kDatabaseFileName;
        const std::string before = readAll(file);
        engine::LogCapture log;
        const auto store = GameStore::open(dir.path());
        if (c.problem == nullptr) {
            EXPECT_TRUE(store) << c.what;
            EXPECT_EQ(log.errorCount(), 0) << c.what;
            continue;
        }
        EXPECT_FALSE(store) << c.what;
        ASSERT_EQ(log.errorCount(), 1) << c.what;
        const std::string line(log.lines().back().text);
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find("move it aside"), std::string::npos) << line;
        EXPECT_EQ(readAll(file), before) << c.what;
    }
}

}  // namespace

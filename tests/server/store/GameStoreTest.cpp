// The game server's SQLite store, on real files in a temporary folder.
#include "server/store/GameStore.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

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
    EXPECT_EQ(
        p.value.huntercount + p.value.mastercount + p.value.legendcount + p.value.boardrecordcount,
        0);
    EXPECT_FALSE(p.value.publicId.empty());
    EXPECT_NE(p.value.publicId, "111");

    EXPECT_EQ(store_->player("222").status, Status::NotFound);
    EXPECT_EQ(store_->setNickname("222", "x"), Status::NotFound);
    EXPECT_EQ(store_->setCoins("222", 5), Status::NotFound);
    EXPECT_EQ(store_->setCoins("111", 120), Status::Ok);
    EXPECT_EQ(store_->player("111").value.coins, 120);
}

TEST_F(StoreTest, SqlMetacharactersAreStoredAsPlainText) {
    const std::string id = "1'; DROP TABLE players;--";
    const std::string name = "x\"); DELETE FROM players; --";
    EXPECT_EQ(store_->createPlayer(id, name), Created::Created);
    EXPECT_EQ(store_->createPlayer("plain", "gs_plain"), Created::Created);
    ASSERT_TRUE(store_->player(id));
    EXPECT_EQ(store_->player(id).value.nickname, name);
    EXPECT_TRUE(store_->player("plain"));
    EXPECT_EQ(store_->player("' OR '1'='1").status, Status::NotFound);
}

TEST_F(StoreTest, ClassicScoreIsCheckedAgainstTheLastIssuedGame) {
    ASSERT_EQ(store_->createPlayer("a", "alice"), Created::Created);
    EXPECT_EQ(store_->submitClassicScore("a", 10), ClassicSubmit::NoGame);
    EXPECT_EQ(store_->submitClassicScore("nobody", 10), ClassicSubmit::UnknownPlayer);

    const auto n = store_->nextCounter("classic_games");
    ASSERT_TRUE(n);
    ASSERT_EQ(store_->issueClassicGame("a", *n, 500), Status::Ok);
    EXPECT_EQ(store_->submitClassicScore("a", 501), ClassicSubmit::OverMaximum);
    EXPECT_EQ(store_->submitClassicScore("a", -1), ClassicSubmit::OverMaximum);
    EXPECT_EQ(store_->classicStanding("a").status, Status::NotFound);  // nothing recorded
    EXPECT_EQ(store_->submitClassicScore("a", 500), ClassicSubmit::Recorded);
    EXPECT_EQ(store_->submitClassicScore("a", 1), ClassicSubmit::AlreadySubmitted);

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
    EXPECT_EQ(store_->classicStanding("a").value.rank, 1);
    EXPECT_EQ(store_->classicStanding("b").value.rank, 2);
    EXPECT_EQ(store_->classicStanding("c").value.rank, 3);
    EXPECT_EQ(store_->classicStanding("a").value.points, 1200);
    EXPECT_EQ(store_->classicStanding("d").status, Status::NotFound);
}

TEST_F(StoreTest, ClassicRankFollowsAPlayersChangingBest) {
    // Each row: the games played in order (player, score), then the rank of "c" afterwards.
    // A player's earlier best must leave the ranking when a new best replaces it.
    const struct {
        std::vector<std::pair<std::string, std::int64_t>> games;
        std::int64_t rankOfC;
    } cases[] = {
        {{{"a", 10}, {"c", 5}, {"a", 50}}, 2},
        {{{"a", 10}, {"b", 20}, {"c", 5}, {"a", 30}, {"a", 1}}, 3},
        {{{"a", 6}, {"c", 5}, {"a", 8}, {"b", 7}}, 3},
    };
    for (const auto& c : cases) {
        startOver();
        std::set<std::string> created;
        for (const auto& [id, score] : c.games) {
            if (created.insert(id).second) store_->createPlayer(id, id);
            ASSERT_EQ(playClassic(id, 1000, score), ClassicSubmit::Recorded);
        }
        const auto standing = store_->classicStanding("c");
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing.value.rank, c.rankOfC) << "after " << c.games.size() << " games";
        EXPECT_EQ(store_->classicTop(50)->size(), created.size());
    }
}

TEST_F(StoreTest, ClassicPlayerEqualingTheirOwnBestKeepsTheEarlierMoment) {
    createPlayers({"a", "b"});
    ASSERT_EQ(playClassic("a", 1000, 100), ClassicSubmit::Recorded);
    ASSERT_EQ(playClassic("b", 1000, 100), ClassicSubmit::Recorded);
    ASSERT_EQ(playClassic("a", 1000, 100), ClassicSubmit::Recorded);  // equals, does not beat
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
    };
    for (const auto& c : changes) {
        if (c.score < 0) {
            ASSERT_EQ(store_->setNickname(c.id, std::string("renamed-") + c.id), Status::Ok);
        } else {
            store_->createPlayer(c.id, c.id);
            ASSERT_EQ(playClassic(c.id, 10000, c.score), ClassicSubmit::Recorded) << c.what;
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
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::vector<int> order(kPlayers);
            std::iota(order.begin(), order.end(), 0);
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
        ASSERT_NE(recordedBy, -1) << "player " << i << " recorded by nobody";
        const auto standing = store_->classicStanding("c" + std::to_string(i));
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing.value.points, 10 * (recordedBy + 1) + i);
    }
    const auto top = store_->classicTop(50);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 50u);
    for (std::size_t k = 0; k < top->size(); ++k)
        EXPECT_EQ(store_->classicStanding((*top)[k].id).value.rank, static_cast<int>(k + 1));
    reopen();  // what was answered is what was stored
    for (std::size_t k = 0; k < top->size(); ++k)
        EXPECT_EQ(store_->classicStanding((*top)[k].id).value.rank, static_cast<int>(k + 1));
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
    const std::int64_t rankOfC[] = {2, 2, 3, 3};
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const auto cycle =
            store_->cycle(static_cast<std::int64_t>(i) * 1000, 1000, 500, "ABCDEFGHIJKLMNOPQRS");
        ASSERT_TRUE(cycle);
        for (const auto& [id, points] : cycles[i])
            ASSERT_TRUE(store_->addContestWords(cycle->id, id, {{"W" + id, points}}, "KEY"));
        ASSERT_TRUE(store_->finalizeCycle(cycle->id, 3));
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
    auto r = store_->addContestWords(cycle->id, "a", {one, one}, "KEY");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value.score, 3);
    EXPECT_EQ(r.value.added, 1u);
    r = store_->addContestWords(cycle->id, "a", {one}, "KEY");  // a repeat adds nothing
    EXPECT_EQ(r.value.score, 3);
    EXPECT_EQ(r.value.added, 0u);
    ASSERT_TRUE(
        store_->addContestWords(cycle->id, "b", {key}, "KEY"));  // b finds the keyword first
    ASSERT_TRUE(store_->addContestWords(cycle->id, "a", {key, two}, "KEY"));
    ASSERT_TRUE(store_->addContestWords(cycle->id, "c", {two}, "KEY"));
    EXPECT_EQ(*store_->contestWords(cycle->id, "a"),
              (std::vector<std::string>{"ONE", "KEY", "TWO"}));

    const auto ranking = store_->cycleRanking(cycle->id, 50);
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->size(), 3u);
    EXPECT_EQ((*ranking)[0].id, "a");  // 17
    EXPECT_EQ((*ranking)[1].id, "b");  // 8
    EXPECT_EQ((*ranking)[2].id, "c");  // 6

    EXPECT_EQ(store_->cyclesToFinalize(160000 + 119999)->size(), 0u);
    ASSERT_EQ(store_->cyclesToFinalize(160000 + 120000)->size(), 1u);
    const auto summary = store_->finalizeCycle(cycle->id, 3);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary.value.hunter, "b");
    EXPECT_EQ(summary.value.master, "a");
    EXPECT_EQ(summary.value.legends, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(summary.value.boardRecord);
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
    EXPECT_EQ(store_->contestStanding("c").value.rank, 3);

    // A later cycle on the same board: the record falls only to a higher score.
    const auto second = store_->cycle(320000, 160000, 120000, letters);
    ASSERT_TRUE(second);
    ASSERT_TRUE(store_->addContestWords(second->id, "c", {one, two}, "KEY"));  // 9 < 17
    ASSERT_TRUE(store_->finalizeCycle(second->id, 3));
    EXPECT_EQ(store_->player("c").value.boardrecordcount, 0);
    EXPECT_EQ(store_->player("c").value.mastercount, 1);
    EXPECT_EQ(store_->boardRecord(letters).value.score, 17);
    EXPECT_EQ(store_->contestStanding("c").value.points, 15);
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
    EXPECT_EQ(*store_->nextCounter("classic_games"), *n + 1);
    EXPECT_EQ(*store_->contestWords(cycle->id, "a"), std::vector<std::string>{"ONE"});
    // The game issued before the restart still takes its score, with its own maximum.
    EXPECT_EQ(store_->submitClassicScore("a", 91), ClassicSubmit::OverMaximum);
    EXPECT_EQ(store_->submitClassicScore("a", 90), ClassicSubmit::Recorded);
}

TEST_F(StoreTest, ASecretIsBoundOnceAndNeverReplaced) {
    EXPECT_EQ(store_->playerSecret("501").status, Status::NotFound);
    EXPECT_EQ(store_->setSecretDigest("501", "aa"), Status::NotFound);
    createPlayers({"501"});
    const auto none = store_->playerSecret("501");
    ASSERT_EQ(none.status, Status::Ok);
    EXPECT_EQ(none.value.digest, "");
    EXPECT_FALSE(none.value.confirmed);
    EXPECT_EQ(store_->setSecretDigest("501", "first"), Status::Ok);
    EXPECT_EQ(store_->setSecretDigest("501", "second"), Status::NotFound);
    // Created with a digest: bound from the start; an existing id keeps its own.
    EXPECT_EQ(store_->createPlayer("502", "n502", "own"), Created::Created);
    EXPECT_EQ(store_->createPlayer("502", "n502", "other"), Created::Exists);
    EXPECT_EQ(store_->createPlayer("501", "n501", "other"), Created::Exists);
    EXPECT_EQ(store_->setSecretDigest("502", "third"), Status::NotFound);
    reopen();
    for (const auto& [id, digest] : {std::pair{"501", "first"}, std::pair{"502", "own"}}) {
        const auto kept = store_->playerSecret(id);
        EXPECT_EQ(kept.value.digest, digest) << id;
        EXPECT_TRUE(kept.value.confirmed) << id;
    }
}

TEST_F(StoreTest, AFileOfSchemaOneIsUpgradedInPlaceAndKeepsItsPlayers) {
    createPlayers({"601"});
    ASSERT_EQ(store_->setCoins("601", 42), Status::Ok);
    store_.reset();
    {
        // The file as the first schema wrote it: no digest column, version 1.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / server::store::kDatabaseFileName).string().c_str(), &db),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "ALTER TABLE players DROP COLUMN secret_digest;"
                               "ALTER TABLE players DROP COLUMN secret_confirmed;"
                               "UPDATE meta SET value = '1' WHERE key = 'schema_version';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    reopen();
    EXPECT_EQ(store_->meta("schema_version").value, std::to_string(server::store::kSchemaVersion));
    const auto p = store_->player("601");
    ASSERT_TRUE(p);
    EXPECT_EQ(p.value.coins, 42);
    EXPECT_EQ(store_->playerSecret("601").value.digest, "");
    EXPECT_EQ(store_->setSecretDigest("601", "d"), Status::Ok);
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
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, junk);
    std::filesystem::remove_all(dir);
}

TEST(StoreOpen, RefusesADatabaseOfANewerSchema) {
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("lexitorn-store-new-" + std::to_string(rd()));
    {
        auto store = GameStore::open(dir);
        ASSERT_TRUE(store);
        ASSERT_EQ(
            store->setMeta("schema_version", std::to_string(server::store::kSchemaVersion + 1)),
            Status::Ok);
    }
    EXPECT_FALSE(GameStore::open(dir));
    std::filesystem::remove_all(dir);
}

}  // namespace

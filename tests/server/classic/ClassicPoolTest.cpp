// The pool of classic games made ahead, with a cheap maker standing in for the generator.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "server/classic/ClassicPool.h"

namespace server::classic {
namespace {

// Blocks handed out one after another, as the store's counter would.
struct Blocks {
    std::atomic<std::int64_t> claimed{0};
    bool fail = false;
    std::optional<std::int64_t> operator()() {
        if (fail) return std::nullopt;
        return claimed.fetch_add(1) * ClassicPool::kBlock + 1;
    }
};

PreparedGame made(std::int64_t n) {
    return {n, n * 10, "game " + std::to_string(n)};
}

// Waits until `done` holds, for at most ten seconds; whether it holds.
bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// How long a test watches a pool that must not make anything more.
constexpr auto kQuiet = std::chrono::milliseconds(50);

TEST(ClassicPool, NumbersAreHandedOutOnceAndNoneIsLostBeyondWhatThePoolHolds) {
    Blocks blocks;
    ClassicPool pool([](std::int64_t n) { return made(n); }, std::ref(blocks), 16, 1);
    std::vector<std::int64_t> taken;
    for (int i = 0; i < 300; ++i) {
        const auto g = pool.take();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->body, "game " + std::to_string(g->number));
        EXPECT_EQ(g->maxScore, g->number * 10);
        taken.push_back(g->number);
    }
    // A game made on this thread while the maker's is under way may come first; apart from
    // that the numbers follow each other, and none is skipped but those still in the pool.
    const std::set<std::int64_t> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), taken.size());
    EXPECT_LE(*distinct.rbegin(), 300 + 16 + 1);
    EXPECT_EQ(*distinct.begin(), 1);
}

TEST(ClassicPool, ManyTakersAndMakersNeverShareANumber) {
    Blocks blocks;
    ClassicPool pool([](std::int64_t n) { return made(n); }, std::ref(blocks), 32, 3);
    std::mutex mutex;
    std::set<std::int64_t> seen;
    bool repeated = false;
    std::vector<std::thread> takers;
    for (int t = 0; t < 8; ++t) {
        takers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const auto g = pool.take();
                std::lock_guard lock(mutex);
                if (!g || !seen.insert(g->number).second) repeated = true;
            }
        });
    }
    for (auto& t : takers) t.join();
    EXPECT_FALSE(repeated);
    EXPECT_EQ(seen.size(), 1600u);
    // Every number handed out lies in a claimed block.
    EXPECT_LE(*seen.rbegin(), blocks.claimed.load() * ClassicPool::kBlock);
}

TEST(ClassicPool, AnEmptyPoolMakesTheGameOnTheCallersThreadAndFailuresEndInNothing) {
    // The pool's maker is held at a gate, so nothing is ever ready: each take makes its own.
    std::mutex gate;
    std::unique_lock held(gate);
    const auto caller = std::this_thread::get_id();
    std::atomic<int> onCaller{0};
    Blocks blocks;
    {
        ClassicPool pool(
            [&](std::int64_t n) -> std::optional<PreparedGame> {
                if (std::this_thread::get_id() == caller) {
                    ++onCaller;
                    return made(n);
                }
                std::lock_guard wait(gate);
                return made(n);
            },
            std::ref(blocks), 4, 1);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.take());
        EXPECT_EQ(onCaller.load(), 3);
        held.unlock();  // lets the maker finish, so the pool can stop
    }

    Blocks none;
    none.fail = true;
    ClassicPool noNumbers([](std::int64_t n) { return made(n); }, std::ref(none), 4, 1);
    EXPECT_FALSE(noNumbers.take());
    ClassicPool noGames([](std::int64_t) { return std::optional<PreparedGame>(); },
                        std::ref(blocks), 4, 1);
    EXPECT_FALSE(noGames.take());
}

TEST(ClassicPool, AFullPoolRefillsOnlyWhenABatchHasRoom) {
    // 16 games, so a batch is 2: one take leaves the pool be, the second has it fill up.
    Blocks blocks;
    std::atomic<int> makes{0};
    ClassicPool pool(
        [&](std::int64_t n) {
            ++makes;
            return made(n);
        },
        std::ref(blocks), 16, 2);
    ASSERT_TRUE(pool.take());  // starts the makers
    ASSERT_TRUE(eventually([&] { return pool.ready() == 16; }));
    const int full = makes.load();
    ASSERT_TRUE(pool.take());
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(makes.load(), full);
    EXPECT_EQ(pool.ready(), 15u);
    ASSERT_TRUE(pool.take());
    EXPECT_TRUE(eventually([&] { return pool.ready() == 16; }));
    EXPECT_EQ(makes.load(), full + 2);

    // No thread count means the default, half the cores.
    const ClassicPool automatic([](std::int64_t n) { return made(n); }, std::ref(blocks), 4, 0);
    EXPECT_EQ(automatic.threads(), ClassicPool::defaultThreads());
    EXPECT_GE(ClassicPool::defaultThreads(), 1);
}

TEST(ClassicPool, TheBytesOfTheReadyAnswersAreBounded) {
    // Answers of 300 bytes in a pool of 1000 bytes (and room for 100 games): the fourth game
    // passes the bound, and the pool makes more only when an eighth of it is free again.
    Blocks blocks;
    ClassicPool pool(
        [](std::int64_t n) {
            PreparedGame g = made(n);
            g.body.resize(300, '.');
            return g;
        },
        std::ref(blocks), 100, 1, 1000);
    ASSERT_TRUE(pool.take());
    ASSERT_TRUE(eventually([&] { return pool.ready() == 4; }));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(pool.ready(), 4u);
    ASSERT_TRUE(pool.take());  // 900 bytes left: not an eighth free
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(pool.ready(), 3u);
    ASSERT_TRUE(pool.take());  // 600 bytes: made up to the bound again
    EXPECT_TRUE(eventually([&] { return pool.ready() == 4; }));
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(pool.ready(), 4u);
}

}  // namespace
}  // namespace server::classic

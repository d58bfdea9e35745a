// The store pool on its own: jobs from many threads, a job while most threads are held, and
// the deadline of a job that finds no thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "server/http/StorePool.h"

namespace lexitorn::test {
namespace {

using namespace std::chrono_literals;
using server::http::HttpResponse;
using server::http::StorePool;

HttpResponse late() {
    return HttpResponse{503, {}, {}, {}};
}

// Holds the jobs that wait on it until opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    int waiting = 0;
    void pass() {
        std::unique_lock lock(mutex);
        ++waiting;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
    }
    bool awaitWaiting(int n) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, 30s, [&] { return waiting >= n; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
};

TEST(StorePool, EveryJobFromManyThreadsIsRunAndAnsweredOnce) {
    StorePool pool(8, 100000, 10s, late);
    constexpr int kThreads = 12, kJobs = 2000;
    std::atomic<int> ran{0}, answered{0}, bad{0};
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&, t] {
            for (int i = 0; i < kJobs; ++i) {
                const int want = t * kJobs + i;
                pool.submit(
                    [&, want] {
                        ran.fetch_add(1);
                        return HttpResponse{200, std::to_string(want), {}, {}};
                    },
                    [&, want](HttpResponse r) {
                        if (r.status != 200 || r.body != std::to_string(want)) bad.fetch_add(1);
                        answered.fetch_add(1);
                    });
            }
        });
    }
    for (auto& t : submitters) t.join();
    for (int i = 0; i < 1000 && answered.load() < kThreads * kJobs; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ran.load(), kThreads * kJobs);
    EXPECT_EQ(answered.load(), kThreads * kJobs);
    EXPECT_EQ(bad.load(), 0);
}

TEST(StorePool, AJobFindsTheLastIdleThreadWhicheverGroupItIsIn) {
    // Eight threads (more than one group): seven are held, all submitted from this thread, so
    // its home group is full; the next job must still run at once on the eighth.
    StorePool pool(8, 1000, 60s, late);
    Gate gate;
    std::atomic<int> heldAnswered{0};
    for (int i = 0; i < 7; ++i) {
        pool.submit(
            [&] {
                gate.pass();
                return HttpResponse{};
            },
            [&](HttpResponse) { heldAnswered.fetch_add(1); });
        // Each held job has its thread before the next is sent.
        if (!gate.awaitWaiting(i + 1)) {
            gate.release();
            FAIL() << "held job " << i + 1 << " found no thread while one was idle";
        }
    }
    std::promise<int> quick;
    pool.submit(
        [] {
            return HttpResponse{204, {}, {}, {}};
        },
        [&](HttpResponse r) { quick.set_value(r.status); });
    auto answer = quick.get_future();
    const bool inTime = answer.wait_for(30s) == std::future_status::ready;
    gate.release();
    ASSERT_TRUE(inTime) << "the job waited while a thread was idle";
    EXPECT_EQ(answer.get(), 204);
    for (int i = 0; i < 1000 && heldAnswered.load() < 7; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(heldAnswered.load(), 7);
}

TEST(StorePool, AJobThatFindsNoThreadIsAnsweredLateAndNeverRun) {
    StorePool pool(2, 1000, 100ms, late);
    Gate gate;
    for (int i = 0; i < 2; ++i) {
        pool.submit(
            [&] {
                gate.pass();
                return HttpResponse{};
            },
            [](HttpResponse) {});
    }
    ASSERT_TRUE(gate.awaitWaiting(2));
    std::atomic<bool> ran{false};
    std::promise<int> status;
    pool.submit(
        [&] {
            ran = true;
            return HttpResponse{};
        },
        [&](HttpResponse r) { status.set_value(r.status); });
    auto answer = status.get_future();
    ASSERT_EQ(answer.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(answer.get(), 503);
    gate.release();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ran.load()) << "a job answered late was run after all";

    // A full queue answers at once.
    StorePool tiny(1, 0, 60s, late);
    int immediate = 0;
    tiny.submit([] { return HttpResponse{}; }, [&](HttpResponse r) { immediate = r.status; });
    EXPECT_EQ(immediate, 503);
}

}  // namespace
}  // namespace lexitorn::test

#pragma once
// The threads that run the exchanges which touch the store, apart from the network threads:
// a store that stops answering (a file locked by another process, a database server that
// hangs) holds these threads only, while the listener goes on answering everything else.
//
// A job that has not found a thread within `deadline` of being submitted is answered with
// `late()` (a 503 with Retry-After) and never run (within a few hundredths of a second of
// the deadline: the watcher looks 50 times a second). A job that has started is answered by
// itself, however long the store takes: its waits are bounded by the store (the SQLite busy
// wait, the PostgreSQL timeouts), and answering it early would let a write the client was
// told had failed land after a later one that succeeded. So with a store that hangs, the
// threads fill up and every further store exchange is answered 503 within the deadline. At
// most `maxQueued` jobs wait; one more is answered late() at once.
//
// The threads are split into groups of a few, each with a queue and a lock of its own, and
// each submitting thread has a home group: so the network threads and the store threads do
// not all queue for one lock. No job waits while a thread is idle: a job goes to another
// group when its home group has no idle thread, a thread whose queue is empty takes jobs
// from the others before it sleeps, and the watcher wakes idle threads for jobs left waiting.
//
// Thread safety: submit() may be called from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/http/HttpListener.h"

namespace server::http {

class StorePool {
  public:
    using Job = std::function<HttpResponse()>;

    StorePool(int threads, std::size_t maxQueued, std::chrono::milliseconds deadline,
              std::function<HttpResponse()> late);
    ~StorePool();
    StorePool(const StorePool&) = delete;
    StorePool& operator=(const StorePool&) = delete;

    void submit(Job job, HttpListener::Respond respond);

    // Ends the threads after the jobs they run; jobs still waiting are dropped unanswered.
    void stop();

  private:
    struct Task;
    struct Group;
    static void answer(Task& task, HttpResponse response);
    Group& homeGroup();
    std::shared_ptr<Task> take(Group& home);
    std::shared_ptr<Task> steal(const Group& home);
    void run(Task& task);
    void work(Group& home);
    void watch();

    const std::size_t maxQueued_;
    const std::chrono::milliseconds deadline_;
    const std::function<HttpResponse()> late_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::atomic<std::size_t> queued_{0};  // jobs in the groups' queues, all groups together
    std::atomic<bool> stopping_{false};
    std::mutex watchMutex_;
    std::condition_variable watchWake_;  // woken by stop()
    std::vector<std::thread> workers_;
    std::thread watcher_;
};

}  // namespace server::http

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
// Thread safety: submit() may be called from any thread.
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
    static void answer(Task& task, HttpResponse response);
    void work();
    void watch();

    const std::size_t maxQueued_;
    const std::chrono::milliseconds deadline_;
    const std::function<HttpResponse()> late_;
    std::mutex mutex_;
    std::condition_variable queued_;                // workers wait here
    std::condition_variable submitted_;             // the watcher waits here (woken by stop)
    std::deque<std::shared_ptr<Task>> queue_;       // not started yet
    std::deque<std::shared_ptr<Task>> unanswered_;  // not answered yet, by deadline
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread watcher_;
};

}  // namespace server::http

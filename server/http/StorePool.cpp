#include "server/http/StorePool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/Log.h"

namespace server::http {

struct StorePool::Task {
    enum State { Queued, Running, Answered };
    Job job;
    HttpListener::Respond respond;
    std::chrono::steady_clock::time_point due;
    std::atomic<State> state{Queued};

    // Moves the task from `from` on; false when it is past that already.
    bool leave(State from, State to) { return state.compare_exchange_strong(from, to); }
};

// Answers a task and lets go of what it holds: the watcher may keep the task a little longer,
// and its closures hold the request and the client's connection.
void StorePool::answer(Task& task, HttpResponse response) {
    task.job = nullptr;
    auto respond = std::move(task.respond);
    task.respond = nullptr;
    respond(std::move(response));
}

StorePool::StorePool(int threads, std::size_t maxQueued, std::chrono::milliseconds deadline,
                     std::function<HttpResponse()> late)
    : maxQueued_(maxQueued), deadline_(deadline), late_(std::move(late)) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    watcher_ = std::thread([this] { watch(); });
}

StorePool::~StorePool() {
    stop();
}

void StorePool::submit(Job job, HttpListener::Respond respond) {
    auto task = std::make_shared<Task>();
    task->job = std::move(job);
    task->respond = std::move(respond);
    task->due = std::chrono::steady_clock::now() + deadline_;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_ && queue_.size() < maxQueued_) {
            queue_.push_back(task);
            unanswered_.push_back(task);
            queued_.notify_one();
            return;
        }
    }
    task->respond(late_());
}

void StorePool::work() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Answered late while it waited: not run, so nothing is done that nobody hears of.
        if (!task->leave(Task::Queued, Task::Running)) continue;
        HttpResponse response;
        try {
            response = task->job();
        } catch (const std::exception& e) {
            engine::log::error("request failed: " + std::string(e.what()));
            response = HttpResponse{500, {}, {}, {}};
        }
        task->state = Task::Answered;
        answer(*task, std::move(response));
    }
}

void StorePool::watch() {
    // The watcher looks every kSweep, not at every submit: a wake-up per request cost each
    // request a system call and the lock a second taker. Tasks are answered late at most
    // kSweep after they are due, and answered tasks leave the list within kSweep.
    constexpr auto kSweep = std::chrono::milliseconds(20);
    std::vector<std::shared_ptr<Task>> finished;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Every task has the same deadline after its submission, so the oldest is due first.
        while (!unanswered_.empty() && unanswered_.front()->state.load() != Task::Queued) {
            finished.push_back(std::move(unanswered_.front()));
            unanswered_.pop_front();
        }
        if (!finished.empty()) {
            // Freed outside the lock, which the workers and submitters wait for. (A task let
            // go of its request and its connection when it was answered.)
            lock.unlock();
            finished.clear();
            lock.lock();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (unanswered_.empty() || now < unanswered_.front()->due) {
            auto wake = now + kSweep;
            if (!unanswered_.empty()) wake = std::min(wake, unanswered_.front()->due);
            submitted_.wait_until(lock, wake);
            continue;
        }
        std::shared_ptr<Task> task = std::move(unanswered_.front());
        unanswered_.pop_front();
        lock.unlock();
        if (task->leave(Task::Queued, Task::Answered)) answer(*task, late_());
        task.reset();
        lock.lock();
    }
}

void StorePool::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        queue_.clear();
        unanswered_.clear();
    }
    queued_.notify_all();
    submitted_.notify_all();
    for (auto& t : workers_) t.join();
    watcher_.join();
}

}  // namespace server::http

#include "server/http/StorePool.h"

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
            submitted_.notify_one();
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
        task->respond(std::move(response));
    }
}

void StorePool::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Every task has the same deadline after its submission, so the oldest is due first.
        while (!unanswered_.empty() && unanswered_.front()->state.load() != Task::Queued)
            unanswered_.pop_front();
        if (unanswered_.empty()) {
            submitted_.wait(lock);
            continue;
        }
        const auto due = unanswered_.front()->due;
        if (std::chrono::steady_clock::now() < due) {
            submitted_.wait_until(lock, due);
            continue;
        }
        std::shared_ptr<Task> task = std::move(unanswered_.front());
        unanswered_.pop_front();
        if (!task->leave(Task::Queued, Task::Answered)) continue;  // a thread took it
        lock.unlock();
        task->respond(late_());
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

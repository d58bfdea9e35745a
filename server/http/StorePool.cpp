#include "server/http/StorePool.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace server::http {

namespace {

// Threads to a group: few enough that a group's lock is seldom contended, enough that one
// slow job does not leave its group's queue without a thread.
constexpr int kGroupThreads = 4;

// A number for each thread that submits, given out in turn, so the network threads spread
// evenly over the groups.
unsigned submitterNumber() {
    static std::atomic<unsigned> next{0};
    thread_local const unsigned number = next.fetch_add(1, std::memory_order_relaxed);
    return number;
}

}  // namespace

struct StorePool::Task {
    enum State { Queued, Running, Answered };
    Job job;
    HttpListener::Respond respond;
    std::chrono::steady_clock::time_point due;
    std::atomic<State> state{Queued};

    // Moves the task from `from` on; false when it is past that already.
    bool leave(State from, State to) { return state.compare_exchange_strong(from, to); }
};

struct StorePool::Group {
    std::mutex mutex;
    std::condition_variable queuedWake;            // idle threads of the group wait here
    std::deque<std::shared_ptr<Task>> queue;       // not started yet
    std::deque<std::shared_ptr<Task>> unanswered;  // not answered yet, by deadline
    int idle = 0;                                  // threads waiting on queuedWake
    // Read without the lock by submitters choosing a group and by threads looking for work.
    std::atomic<int> idleHint{0};
    std::atomic<std::size_t> queuedHint{0};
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
    threads = std::max(threads, 1);
    const int groups = (threads + kGroupThreads - 1) / kGroupThreads;
    for (int g = 0; g < groups; ++g) groups_.push_back(std::make_unique<Group>());
    for (int i = 0; i < threads; ++i) {
        Group& home = *groups_[static_cast<std::size_t>(i % groups)];
        workers_.emplace_back([this, &home] { work(home); });
    }
    watcher_ = std::thread([this] { watch(); });
}

StorePool::~StorePool() {
    stop();
}

StorePool::Group& StorePool::homeGroup() {
    return *groups_[submitterNumber() % groups_.size()];
}

void StorePool::submit(Job job, HttpListener::Respond respond) {
    auto task = std::make_shared<Task>();
    task->job = std::move(job);
    task->respond = std::move(respond);
    task->due = std::chrono::steady_clock::now() + deadline_;
    // The home group, unless it has no idle thread and another group has one.
    Group* target = &homeGroup();
    if (target->idleHint.load(std::memory_order_relaxed) == 0) {
        for (auto& g : groups_) {
            if (g->idleHint.load(std::memory_order_relaxed) > 0) {
                target = g.get();
                break;
            }
        }
    }
    {
        std::lock_guard lock(target->mutex);
        if (!stopping_.load() && queued_.load(std::memory_order_relaxed) < maxQueued_) {
            target->queue.push_back(task);
            target->unanswered.push_back(task);
            target->queuedHint.store(target->queue.size(), std::memory_order_relaxed);
            queued_.fetch_add(1, std::memory_order_relaxed);
            if (target->idle > 0) target->queuedWake.notify_one();
            return;
        }
    }
    task->respond(late_());
}

std::shared_ptr<StorePool::Task> StorePool::steal(const Group& home) {
    // Only from groups whose own threads are all busy (an idle one was woken for the task),
    // and only where the lock is free: many threads looking at once must not queue up on the
    // lock of the group that submitters and its own threads need.
    for (auto& g : groups_) {
        if (g.get() == &home || g->queuedHint.load(std::memory_order_relaxed) == 0 ||
            g->idleHint.load(std::memory_order_relaxed) > 0)
            continue;
        std::unique_lock lock(g->mutex, std::try_to_lock);
        if (!lock.owns_lock() || g->queue.empty()) continue;
        auto task = std::move(g->queue.front());
        g->queue.pop_front();
        g->queuedHint.store(g->queue.size(), std::memory_order_relaxed);
        queued_.fetch_sub(1, std::memory_order_relaxed);
        return task;
    }
    return nullptr;
}

// The next task for a thread of `home`: its own queue first, then the other groups', then it
// sleeps until a task comes. Null when the pool stops.
std::shared_ptr<StorePool::Task> StorePool::take(Group& home) {
    for (;;) {
        {
            std::lock_guard lock(home.mutex);
            if (stopping_.load()) return nullptr;
            if (!home.queue.empty()) {
                auto task = std::move(home.queue.front());
                home.queue.pop_front();
                home.queuedHint.store(home.queue.size(), std::memory_order_relaxed);
                queued_.fetch_sub(1, std::memory_order_relaxed);
                return task;
            }
        }
        if (auto task = steal(home)) return task;
        std::unique_lock lock(home.mutex);
        if (stopping_.load()) return nullptr;
        if (!home.queue.empty()) continue;
        ++home.idle;
        home.idleHint.store(home.idle, std::memory_order_relaxed);
        // Woken by a submit to this group, by the watcher when another group's queue has
        // waited, or by stop(); then it looks everywhere again.
        home.queuedWake.wait(lock);
        --home.idle;
        home.idleHint.store(home.idle, std::memory_order_relaxed);
    }
}

void StorePool::run(Task& task) {
    // Answered late while it waited: not run, so nothing is done that nobody hears of.
    if (!task.leave(Task::Queued, Task::Running)) return;
    HttpResponse response;
    try {
        response = task.job();
    } catch (const std::exception& e) {
        engine::log::error("request failed: " + std::string(e.what()));
        response = HttpResponse{500, {}, {}, {}};
    }
    task.state = Task::Answered;
    answer(task, std::move(response));
}

void StorePool::work(Group& home) {
    while (auto task = take(home)) run(*task);
}

void StorePool::watch() {
    // The watcher looks every kSweep, not at every submit: a wake-up per request cost each
    // request a system call and the lock a second taker. Tasks are answered late at most
    // kSweep after they are due, and answered tasks leave the lists within kSweep.
    constexpr auto kSweep = std::chrono::milliseconds(20);
    std::vector<std::shared_ptr<Task>> finished;
    std::vector<std::shared_ptr<Task>> due;
    while (!stopping_.load()) {
        const auto now = std::chrono::steady_clock::now();
        bool waiting = false;  // some group has a task queued
        for (auto& g : groups_) {
            std::lock_guard lock(g->mutex);
            // Every task has the same deadline after its submission, so the oldest is due
            // first; answered ones are only let go of here.
            while (!g->unanswered.empty()) {
                auto& front = g->unanswered.front();
                if (front->state.load() != Task::Queued) {
                    finished.push_back(std::move(front));
                } else if (front->due <= now) {
                    due.push_back(std::move(front));
                } else {
                    break;
                }
                g->unanswered.pop_front();
            }
            waiting = waiting || !g->queue.empty();
        }
        // Freed and answered outside the locks, which the workers and submitters wait for.
        finished.clear();
        for (auto& task : due)
            if (task->leave(Task::Queued, Task::Answered)) answer(*task, late_());
        due.clear();
        // A task can be queued in a group whose threads are all busy just as a thread of
        // another group went to sleep: wake the idle ones to look for it.
        if (waiting) {
            for (auto& g : groups_) {
                std::lock_guard lock(g->mutex);
                if (g->idle > 0) g->queuedWake.notify_all();
            }
        }
        std::unique_lock lock(watchMutex_);
        watchWake_.wait_for(lock, kSweep, [this] { return stopping_.load(); });
    }
}

void StorePool::stop() {
    {
        std::lock_guard lock(watchMutex_);
        if (stopping_.exchange(true)) return;
    }
    for (auto& g : groups_) {
        // Under each group's lock, so a thread about to sleep sees stopping_ or is woken.
        std::lock_guard lock(g->mutex);
        g->queue.clear();
        g->unanswered.clear();
        g->queuedHint.store(0);
        g->queuedWake.notify_all();
    }
    queued_.store(0);
    watchWake_.notify_all();
    for (auto& t : workers_) t.join();
    watcher_.join();
}

}  // namespace server::http

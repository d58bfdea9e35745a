#include "server/classic/ClassicPool.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace server::classic {

ClassicPool::ClassicPool(Prepare prepare, ClaimBlock claim, std::size_t capacity, int threads,
                         std::size_t maxBytes)
    : prepare_(std::move(prepare)),
      claim_(std::move(claim)),
      capacity_(std::max<std::size_t>(capacity, 1)),
      maxBytes_(std::max<std::size_t>(maxBytes, 1)),
      batch_(std::max<std::size_t>(capacity_ / 8, 1)),
      threadCount_(threads > 0 ? threads : defaultThreads()) {}

ClassicPool::~ClassicPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    claimed_.notify_all();
    for (auto& t : threads_) t.join();
}

int ClassicPool::defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::max(1, static_cast<int>(cores / 2));
}

bool ClassicPool::full() const {
    return ready_.size() + making_ >= capacity_ || readyBytes_ >= maxBytes_;
}

bool ClassicPool::roomForBatch() const {
    return ready_.size() + making_ + batch_ <= capacity_ &&
           readyBytes_ + maxBytes_ / 8 <= maxBytes_;
}

std::optional<std::int64_t> ClassicPool::nextNumber(std::unique_lock<std::mutex>& lock) {
    while (numbers_.empty()) {
        if (claiming_) {
            // Another thread is claiming: its block serves us too.
            claimed_.wait(lock, [&] { return !claiming_ || stopping_; });
            if (stopping_) return std::nullopt;
            continue;
        }
        claiming_ = true;
        lock.unlock();
        const auto first = claim_();
        lock.lock();
        claiming_ = false;
        claimed_.notify_all();
        if (!first) return std::nullopt;
        for (std::int64_t n = 0; n < kBlock; ++n) numbers_.push_back(*first + n);
    }
    const std::int64_t n = numbers_.front();
    numbers_.pop_front();
    return n;
}

std::optional<PreparedGame> ClassicPool::take() {
    std::unique_lock lock(mutex_);
    if (threads_.empty() && !stopping_) {
        threads_.reserve(static_cast<std::size_t>(threadCount_));
        for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { fill(); });
    }
    if (!ready_.empty()) {
        PreparedGame game = std::move(ready_.front());
        ready_.pop_front();
        readyBytes_ -= game.body.size();
        const bool wake = sleeping_ > 0 && roomForBatch();
        lock.unlock();
        if (wake) room_.notify_all();
        return game;
    }
    const auto number = nextNumber(lock);
    lock.unlock();
    if (!number) return std::nullopt;
    return prepare_(*number);
}

std::size_t ClassicPool::ready() const {
    std::lock_guard lock(mutex_);
    return ready_.size();
}

void ClassicPool::fill() {
    std::unique_lock lock(mutex_);
    while (true) {
        if (full()) {
            // Full: sleep until there is room for a batch, then make games until full again.
            ++sleeping_;
            room_.wait(lock, [&] { return stopping_ || roomForBatch(); });
            --sleeping_;
        }
        if (stopping_) return;
        const auto number = nextNumber(lock);
        if (!number) {
            if (stopping_) return;
            // The store did not answer: try again a little later rather than spin.
            room_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping_; });
            continue;
        }
        ++making_;
        lock.unlock();
        auto game = prepare_(*number);
        lock.lock();
        --making_;
        if (!game) {
            // Its error line is logged and the number stays unused; a maker that keeps
            // failing must not spin.
            room_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping_; });
            continue;
        }
        // Kept in number order, so games are handed out in the order of their numbers. Games
        // are mostly finished in that order, so the search starts from the back.
        auto at = ready_.end();
        while (at != ready_.begin() && std::prev(at)->number > game->number) --at;
        readyBytes_ += game->body.size();
        ready_.insert(at, std::move(*game));
    }
}

}  // namespace server::classic

#include "server/classic/ClassicPool.h"

#include <algorithm>
#include <utility>

namespace server::classic {

ClassicPool::ClassicPool(Prepare prepare, ClaimBlock claim, std::size_t capacity, int threads)
    : prepare_(std::move(prepare)),
      claim_(std::move(claim)),
      capacity_(std::max<std::size_t>(capacity, 1)),
      threadCount_(std::max(threads, 1)) {}

ClassicPool::~ClassicPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

std::optional<std::int64_t> ClassicPool::nextNumber(std::unique_lock<std::mutex>& lock) {
    while (numbers_.empty()) {
        if (claiming_) {
            // Another thread is claiming: its block serves us too.
            wake_.wait(lock, [&] { return !claiming_ || stopping_; });
            if (stopping_) return std::nullopt;
            continue;
        }
        claiming_ = true;
        lock.unlock();
        const auto first = claim_();
        lock.lock();
        claiming_ = false;
        wake_.notify_all();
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
        for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { fill(); });
    }
    if (!ready_.empty()) {
        PreparedGame game = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        wake_.notify_all();
        return game;
    }
    const auto number = nextNumber(lock);
    lock.unlock();
    wake_.notify_all();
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
        wake_.wait(lock, [&] { return stopping_ || ready_.size() + making_ < capacity_; });
        if (stopping_) return;
        const auto number = nextNumber(lock);
        if (!number) {
            if (stopping_) return;
            // The store did not answer: try again a little later rather than spin.
            wake_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping_; });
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
            wake_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping_; });
            continue;
        }
        // Kept in number order, so games are handed out in the order of their numbers.
        const auto at =
            std::upper_bound(ready_.begin(), ready_.end(), game->number,
                             [](std::int64_t n, const PreparedGame& g) { return n < g.number; });
        ready_.insert(at, std::move(*game));
    }
}

}  // namespace server::classic

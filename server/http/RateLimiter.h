#pragma once
// Token buckets per client address: each address earns `rate` tokens a second up to `burst`
// and spends one per allowed event. Thread-safe. Addresses not seen for a minute are
// forgotten once many are known, so a flood from many addresses cannot grow it without end.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server::http {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    bool allow(const std::string& address, double rate, double burst) {
        return allow(address, rate, burst, Clock::now());
    }
    // The same at the moment `now` (never earlier than a moment passed before).
    bool allow(const std::string& address, double rate, double burst, Clock::time_point now) {
        std::lock_guard lock(mutex_);
        if (buckets_.size() > kMaxAddresses) prune(now);
        auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst, now});
        Bucket& b = it->second;
        if (!fresh) {
            const double elapsed = std::chrono::duration<double>(now - b.last).count();
            b.tokens = std::min(burst, b.tokens + elapsed * rate);
            b.last = now;
        }
        if (b.tokens < 1) return false;
        b.tokens -= 1;
        return true;
    }

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    static constexpr std::size_t kMaxAddresses = 100000;

    void prune(Clock::time_point now) {
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = now - it->second.last > std::chrono::minutes(1) ? buckets_.erase(it) : ++it;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server::http

#pragma once
// Token buckets per client address: each address earns `rate` tokens a second up to `burst`
// and spends one per allowed event. Thread-safe: the addresses are spread over shards with a
// lock each, so that event loops asking for different addresses seldom wait for one another
// (an address is always in the same shard, so its bucket is exact). Addresses not seen for a
// minute are forgotten once many are known, so a flood from many addresses cannot grow it
// without end.
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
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
        Shard& shard = shards_[std::hash<std::string>{}(address) % kShards];
        std::lock_guard lock(shard.mutex);
        if (shard.buckets.size() > kMaxAddresses / kShards) shard.prune(now);
        auto [it, fresh] = shard.buckets.try_emplace(address, Bucket{burst, now});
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
    static constexpr std::size_t kShards = 16;

    struct alignas(64) Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;

        void prune(Clock::time_point now) {
            for (auto it = buckets.begin(); it != buckets.end();)
                it = now - it->second.last > std::chrono::minutes(1) ? buckets.erase(it) : ++it;
        }
    };
    std::array<Shard, kShards> shards_;
};

}  // namespace server::http

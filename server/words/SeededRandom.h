#pragma once
// A seeded generator for the board and level generators. The mapping from the raw 64-bit
// stream to ranges, shuffles and weighted picks is our own (not the standard
// distributions), so one seed gives the same boards with every standard library.
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace server::words {

class SeededRandom {
  public:
    explicit SeededRandom(std::uint64_t seed) : gen_(seed) {}

    std::uint64_t next64() { return gen_(); }

    // Uniform in [0, n); 0 when n is 0.
    std::uint64_t below(std::uint64_t n) {
        if (n == 0) return 0;
        // Rejection sampling keeps the result unbiased.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x;
        do {
            x = gen_();
        } while (x >= limit);
        return x % n;
    }

    // Uniform integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return static_cast<int>(lo + static_cast<std::int64_t>(below(span)));
    }

    // Uniform index into a container of `count` items; 0 for an empty one.
    std::size_t index(std::size_t count) { return static_cast<std::size_t>(below(count)); }

    // Fisher-Yates shuffle.
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = index(i);
            std::swap(items[i - 1], items[j]);
        }
    }

    // Index picked with probability proportional to its weight (weights >= 0). Returns 0
    // when every weight is 0 or the list is empty.
    std::size_t weighted(std::span<const int> weights) {
        std::uint64_t total = 0;
        for (int w : weights) total += w > 0 ? static_cast<std::uint64_t>(w) : 0;
        if (total == 0) return 0;
        std::uint64_t r = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            const auto w = weights[i] > 0 ? static_cast<std::uint64_t>(weights[i]) : 0;
            if (r < w) return i;
            r -= w;
        }
        return weights.size() - 1;
    }

  private:
    std::mt19937_64 gen_;
};

}  // namespace server::words

/*
 * Maps the raw 64-bit output of one generator to integers, floats and weighted picks. The integer
 * ranges and the weighted pick go through below, which may draw more than once; unit and the float
 * range draw exactly once when they draw at all. An empty range returns early without advancing
 * the generator, so it leaves the later sequence unchanged.
 */
#include "engine/core/Random.h"

namespace engine {

Random& Random::shared() {
    static Random instance{static_cast<std::uint64_t>(std::random_device{}())};
    return instance;
}

std::uint64_t Random::below(std::uint64_t n) {
    // limit is a multiple of n, so every remainder is equally likely. For n = 10 the maximum ends
    // in 5, and the top six values are drawn again.
    if (n == 0) return 0;
    // Rejection sampling keeps the result unbiased.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x;
    do {
        x = gen_();
    } while (x >= limit);
    return x % n;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, because hi - lo can exceed an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(below(span)));
}

int Random::rangeInclusive(int lo, int hi) {
    if (hi < lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(below(span)));
}

std::size_t Random::weighted(std::span<const int> weights) {
    std::uint64_t total = 0;
    for (int w : weights) total += w > 0 ? static_cast<std::uint64_t>(w) : 0;
    if (total == 0) return 0;
    std::uint64_t r = below(total);
    // Walks the weights, using up r. With {2, -1, 3} the total is 5: r of 0 or 1 picks index 0,
    // and 2 to 4 picks index 2.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const auto w = weights[i] > 0 ? static_cast<std::uint64_t>(weights[i]) : 0;
        if (r < w) return i;
        r -= w;
    }
    return weights.size() - 1;
}

double Random::unit() {
    // The top 53 bits fill a double's precision exactly, so the largest result is 1 - 2^-53, never
    // 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Inclusive of both ends, like a game engine's float range.
    const double t = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

}  // namespace engine

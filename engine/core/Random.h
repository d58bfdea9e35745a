#pragma once
// The one shared random generator of the game. Seedable so tests are repeatable; the
// mapping to ranges is our own (not the standard distributions), so a seed gives the
// same sequence with every standard library.
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}

    // The generator shared by the whole game.
    static Random& shared();

    void seed(std::uint64_t s) { gen_.seed(s); }

    // Uniform integer in [lo, hi); returns lo when the range is empty.
    int range(int lo, int hi);
    // Uniform integer in [lo, hi]; returns lo when hi < lo.
    int rangeInclusive(int lo, int hi);
    // Uniform float in [lo, hi].
    float range(float lo, float hi);
    // Uniform double in [0, 1).
    double unit();
    std::uint64_t next64() { return gen_(); }

    // Uniform in [0, n); 0 when n is 0.
    std::uint64_t below(std::uint64_t n);
    // Uniform index into a container of `count` items; 0 for an empty one.
    std::size_t index(std::size_t count) { return static_cast<std::size_t>(below(count)); }
    // Fisher-Yates shuffle.
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[index(i)]);
    }
    // An index picked with probability proportional to its weight (negative weights count as
    // 0); 0 when every weight is 0 or the list is empty.
    std::size_t weighted(std::span<const int> weights);

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine

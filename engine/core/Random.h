#pragma once
// The one shared random generator of the game. Seedable so tests are repeatable; the
// mapping to ranges is our own (not the standard distributions), so a seed gives the
// same sequence with every standard library.
#include <cstdint>
#include <random>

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

  private:
    std::uint64_t below(std::uint64_t n);  // uniform in [0, n), n > 0
    std::mt19937_64 gen_;
};

}  // namespace engine

// The seeded generator behind Random: xoshiro128**, so a seed gives the same draws on every
// machine and standard library.
#pragma once

#include <cstdint>

namespace bl {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 1) { seed_(seed); }
    void seed_(std::uint64_t seed);
    std::uint32_t next();
    // Uniform over [a, b); a when b <= a.
    int range(int a, int b);
    // Uniform over [a, b], both ends reachable.
    float range(float a, float b);

  private:
    std::uint32_t s_[4] = {};
};

}  // namespace bl

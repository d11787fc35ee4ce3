// Seeded random numbers, so a scripted run with --seed repeats exactly.
#pragma once
#include <cstdint>
#include <random>

namespace hb::platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // A whole number from lo to hi, both included.
  int rangeInclusive(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
  }
  // A float from lo (included) to hi (excluded).
  float range(float lo, float hi) { return lo + (hi - lo) * value(); }
  float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace hb::platform

// The soak's own generator (splitmix64): its draws depend only on the seed, so a run can
// be replayed from the seed it printed, on any standard library.
#pragma once

#include <cstdint>
#include <iterator>

namespace soak {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform on [0, n); n > 0.
  uint32_t Below(uint32_t n) { return uint32_t((Next() >> 32) * n >> 32); }
  // Uniform on [lo, hi].
  int32_t Between(int32_t lo, int32_t hi) {
    return lo + int32_t(Below(uint32_t(int64_t(hi) - lo + 1)));
  }
  // Uniform on [0, 1).
  double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  bool Chance(double p) { return Unit() < p; }
  template <class Items>
  const auto& Pick(const Items& items) {
    return items[Below(uint32_t(std::size(items)))];
  }

 private:
  uint64_t state_;
};

}  // namespace soak

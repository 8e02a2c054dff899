#include "game/random.h"

#include "platform/api.h"

namespace taro {
namespace {

// PCG-XSH-RR 64/32: small, fast, and its exact sequence is easy to pin in a test.
uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

uint32_t Next() {
  const uint64_t old = g_state;
  g_state = old * kMultiplier + kIncrement;
  const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

void Randomize(uint32_t seed) {
  // Folding the seed in, rather than replacing the state, keeps two seeds with the same
  // clock value from repeating the same draws.
  g_state ^= uint64_t(seed) * 0x9E3779B97F4A7C15ULL;
  Next();
}

void Randomize() { Randomize(plat::GetTickCount()); }

float Rnd() { return float(Next() >> 8) * (1.0f / 16777216.0f); }

void ResetRandom(uint64_t state) { g_state = state; }

}  // namespace taro

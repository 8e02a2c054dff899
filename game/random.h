// The game's pseudo-random generator: uniform on [0, 1) in single precision, re-seeded
// from the clock by folding the clock into the current state, so that two seeds in the
// same millisecond still give different draws.
#pragma once

#include <cstdint>

namespace taro {

void Randomize();             // fold GetTickCount() into the state
void Randomize(uint32_t seed);  // fold a given value into the state
float Rnd();                  // next value in [0, 1)
void ResetRandom(uint64_t state = 0x853c49e6748fea9bULL);  // a fixed state, for a fresh run

}  // namespace taro

// Number conversions as the game's arithmetic uses them.
#pragma once

#include <cmath>
#include <cstdint>

namespace taro {

// To the nearest whole number, halves to the even neighbour.
inline int32_t RoundEven(double v) { return int32_t(std::nearbyint(v)); }

// The largest whole number not above v.
inline int32_t Int(double v) { return int32_t(std::floor(v)); }

}  // namespace taro

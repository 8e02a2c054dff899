// Pictures written in the source as rows of letters, one letter a pixel, decoded at compile
// time. A row of the wrong length or an unknown letter fails the build.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace taro {

template <int W, int H, class Map>
constexpr auto DecodeRows(const std::string_view (&rows)[H], Map map) {
  std::array<decltype(map('\0')), size_t(W) * H> out{};
  for (int y = 0; y < H; ++y) {
    if (rows[y].size() != size_t(W)) throw "a row of the wrong length";
    for (int x = 0; x < W; ++x) out[size_t(y) * W + size_t(x)] = map(rows[y][size_t(x)]);
  }
  return out;
}

}  // namespace taro

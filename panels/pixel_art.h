// Pictures written in the source as rows of characters, one character per colour, turned
// into pixels at compile time. A character missing from the palette or a row of the wrong
// length stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/types.h"

namespace taro::pixel_art {

struct Ink {
  char key;
  plat::Color color;
};

template <size_t W, size_t H, size_t N>
constexpr std::array<plat::Color, W * H> Decode(const std::array<std::string_view, H>& rows,
                                                const std::array<Ink, N>& palette) {
  std::array<plat::Color, W * H> pixels{};
  for (size_t y = 0; y < H; ++y) {
    if (rows[y].size() != W) throw "picture row of the wrong length";
    for (size_t x = 0; x < W; ++x) {
      size_t i = 0;
      while (i < N && palette[i].key != rows[y][x]) ++i;
      if (i == N) throw "picture character not in the palette";
      pixels[y * W + x] = palette[i].color;
    }
  }
  return pixels;
}

}  // namespace taro::pixel_art

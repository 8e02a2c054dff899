// Pictures written in the source as rows of letters, one letter a pixel (spaces between
// letters are skipped, so a row may be written "R R s k"), decoded at compile time. A row
// of the wrong length or an unknown letter fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/types.h"

namespace plat::pixel_art {

// `rows` is any array of H rows (string views or C strings); `map` turns a letter into a
// pixel value, throwing for a letter it does not know.
template <size_t W, size_t H, class Rows, class Map>
constexpr auto DecodeRows(const Rows& rows, Map map) {
  std::array<decltype(map('\0')), W * H> out{};
  for (size_t y = 0; y < H; ++y) {
    const std::string_view row = rows[y];
    size_t x = 0;
    for (char letter : row) {
      if (letter == ' ') continue;
      if (x == W) throw "a picture row too long";
      out[y * W + x++] = map(letter);
    }
    if (x != W) throw "a picture row too short";
  }
  return out;
}

struct Ink {
  char key;
  Color color;
};

// Rows decoded through a palette of letters.
template <size_t W, size_t H, class Rows, size_t N>
constexpr std::array<Color, W * H> Decode(const Rows& rows, const std::array<Ink, N>& palette) {
  return DecodeRows<W, H>(rows, [&palette](char letter) {
    for (const Ink& ink : palette)
      if (ink.key == letter) return ink.color;
    throw "a picture letter not in the palette";
  });
}

}  // namespace plat::pixel_art

// Writing a picture as the image files a desktop wants: PNG for Linux desktops, ICO for
// Windows resources. Pixels of the key colour become transparent.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/types.h"

namespace make_icon {

std::vector<uint8_t> EncodePng(const plat::Picture& picture, plat::Color key);
// The sizes Windows asks an icon for: the small and large icons at 100 to 200 per cent,
// the shell's views, and 256 for the largest view, which it takes as a PNG image.
inline constexpr int32_t kIcoSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
// One image a size, each the picture scaled by plat::ScaleNearest; 256 and up stored as PNG,
// smaller ones as 32-bit bitmaps with a mask, which every Windows reads.
std::vector<uint8_t> EncodeIco(const plat::Picture& picture, plat::Color key,
                               std::span<const int32_t> sizes = kIcoSizes);
// Straight RGBA bytes, top row first: what a decoder of either file should give back.
std::vector<uint8_t> EncodeRgba(const plat::Picture& picture, plat::Color key);

}  // namespace make_icon

// Writing a picture as the image files a desktop wants: PNG for Linux desktops, ICO for
// Windows resources. Pixels of the key colour become transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace make_icon {

std::vector<uint8_t> EncodePng(const plat::Picture& picture, plat::Color key);
std::vector<uint8_t> EncodeIco(const plat::Picture& picture, plat::Color key);
// The picture at WIDTH x HEIGHT pixels, each pixel from the source pixel under its centre:
// nearest neighbour, so pixel art stays crisp and whole scales copy pixels exactly.
std::vector<plat::Color> ScaleNearest(const plat::Picture& picture, int32_t width, int32_t height);
// Straight RGBA bytes, top row first: what a decoder of either file should give back.
std::vector<uint8_t> EncodeRgba(const plat::Picture& picture, plat::Color key);

}  // namespace make_icon

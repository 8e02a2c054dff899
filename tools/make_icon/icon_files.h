// Writing a picture as the image files a desktop wants: PNG for Linux desktops, ICO for
// Windows resources. Pixels of the key colour become transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace make_icon {

std::vector<uint8_t> EncodePng(const plat::Picture& picture, plat::Color key);
std::vector<uint8_t> EncodeIco(const plat::Picture& picture, plat::Color key);
// Straight RGBA bytes, top row first: what a decoder of either file should give back.
std::vector<uint8_t> EncodeRgba(const plat::Picture& picture, plat::Color key);

}  // namespace make_icon

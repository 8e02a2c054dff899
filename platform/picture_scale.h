// A picture resized for a place that asks a fixed size of it (icons for the system's
// title bars and files), nearest neighbour so that pixel art stays crisp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace plat {

// The picture at WIDTH x HEIGHT pixels, each from the source pixel under its centre: whole
// scales copy pixels exactly, and a halving keeps one pixel of every two.
std::vector<Color> ScaleNearest(const Picture& picture, int32_t width, int32_t height);

}  // namespace plat

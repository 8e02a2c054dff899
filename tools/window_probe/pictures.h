// The root's pixels as the output display composes them, and PPM files of them.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/window_probe/session.h"

namespace probe {

struct Picture {
  int w = 0, h = 0;  // 0 x 0: no picture
  std::vector<uint8_t> rgb;
  int At(int x, int y) const { return (y * w + x) * 3; }
  int Sum(int x, int y) const { return rgb[At(x, y)] + rgb[At(x, y) + 1] + rgb[At(x, y) + 2]; }
};

// The area of the output root (a compositor's overlay included).
Picture Grab(Session& s, int x, int y, int w, int h);
bool WritePpm(const char* file, const Picture& p);
bool ReadPpm(const char* file, Picture& p);
// `shot FILE`: the whole root as a binary PPM.
bool Shot(Session& s, const char* file);

}  // namespace probe

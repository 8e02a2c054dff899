// Reads a region record back from its bytes, and the set of pixels its rectangles cover.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/rect_region.h"
#include "platform/types.h"

struct ReadBack {
  uint32_t dwSize, iType, nCount, nRgnSize;
  plat::Rect bound;
  std::vector<plat::Rect> rects;
};

inline plat::Rect ReadRect(const uint8_t* p) {
  return {int32_t(plat::ReadLE32(p)), int32_t(plat::ReadLE32(p + 4)),
          int32_t(plat::ReadLE32(p + 8)), int32_t(plat::ReadLE32(p + 12))};
}

// `maxRects` bounds the read to the slot's room, whatever nCount claims.
inline ReadBack ReadRecord(const uint8_t* slot, uint32_t maxRects) {
  ReadBack r{plat::ReadLE32(slot), plat::ReadLE32(slot + 4), plat::ReadLE32(slot + 8),
             plat::ReadLE32(slot + 12), ReadRect(slot + 16), {}};
  for (uint32_t i = 0; i < r.nCount && i < maxRects; ++i)
    r.rects.push_back(ReadRect(slot + 32 + 16 * i));
  return r;
}

using Pixel = std::pair<int32_t, int32_t>;  // x, y
using PixelSet = std::set<Pixel>;

// The pixels covered, optionally only those inside a window of w by h pixels.
inline PixelSet Cover(const std::vector<plat::Rect>& rects, int32_t w = INT32_MAX,
                      int32_t h = INT32_MAX) {
  PixelSet s;
  for (const plat::Rect& r : rects)
    for (int32_t y = r.top; y < r.bottom && y < h; ++y)
      for (int32_t x = r.left; x < r.right && x < w; ++x) s.insert({x, y});
  return s;
}

// A region as a union of pixel rectangles, made from the bytes of a region record
// (a 32-byte header of little-endian 32-bit fields, then the rectangles). The backends
// without a native region type use it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace plat {

class RectRegion {
 public:
  // Empty when the bytes do not hold a well-formed record.
  static std::optional<RectRegion> FromRecord(const XForm* xform, uint32_t byteCount,
                                              const void* data);
  explicit RectRegion(std::vector<Rect> rects) : rects_(std::move(rects)) {}

  bool Contains(int32_t x, int32_t y) const;
  bool Intersects(const Rect& r) const;  // any pixel of r lies inside
  const std::vector<Rect>& Rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};

uint32_t ReadLE32(const uint8_t* p);

}  // namespace plat

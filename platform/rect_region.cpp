/*
 * Decodes a byte record of a 32-byte header and 16-byte rectangles into a list of rectangles,
 * which the point and overlap tests then scan linearly until the first hit.
 */
#include "platform/rect_region.h"

namespace plat {

// Built byte by byte, so neither the alignment of `p` nor the host's byte order matters.
uint32_t ReadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::optional<RectRegion> RectRegion::FromRecord(const XForm* xform, uint32_t byteCount,
                                                 const void* data) {
  constexpr uint32_t kHeader = 32;
  if (data == nullptr || byteCount < kHeader) return std::nullopt;
  // Only the identity transform is ever passed; anything else is not supported here.
  if (xform && (xform->eM11 != 1.0f || xform->eM12 != 0.0f || xform->eM21 != 0.0f ||
                xform->eM22 != 1.0f || xform->eDx != 0.0f || xform->eDy != 0.0f))
    return std::nullopt;
  const auto* p = static_cast<const uint8_t*>(data);
  const uint32_t dwSize = ReadLE32(p), iType = ReadLE32(p + 4), nCount = ReadLE32(p + 8),
                 nRgnSize = ReadLE32(p + 12);
  // Summed in 64 bits so a large nRgnSize cannot wrap below byteCount; two rectangles need 32 + 32
  // = 64 bytes, and surplus bytes are accepted.
  if (dwSize != kHeader || iType != 1 || nRgnSize != 16u * nCount ||
      uint64_t(dwSize) + nRgnSize > byteCount)
    return std::nullopt;
  std::vector<Rect> rects;
  rects.reserve(nCount);
  for (uint32_t i = 0; i < nCount; ++i) {
    const uint8_t* r = p + kHeader + 16 * i;
    Rect rc{int32_t(ReadLE32(r)), int32_t(ReadLE32(r + 4)), int32_t(ReadLE32(r + 8)),
            int32_t(ReadLE32(r + 12))};
    // Empty or inverted rectangles are dropped without failing the record, so the region may end
    // up with none.
    if (rc.right > rc.left && rc.bottom > rc.top) rects.push_back(rc);
  }
  return RectRegion(std::move(rects));
}

// Right and bottom are exclusive: a span 0 to 10 holds 9 but not 10.
bool RectRegion::Contains(int32_t x, int32_t y) const {
  for (const Rect& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Strict comparisons: rectangles that merely share an edge do not intersect.
bool RectRegion::Intersects(const Rect& q) const {
  for (const Rect& r : rects_)
    if (q.left < r.right && r.left < q.right && q.top < r.bottom && r.top < q.bottom) return true;
  return false;
}

}  // namespace plat

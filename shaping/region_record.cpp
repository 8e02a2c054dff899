/*
 * Serialises rectangle lists into fixed-size byte slots, little-endian whatever the host: a
 * 32-byte header, then 16 bytes per rectangle. WriteRecord fills a slot; RecordBytes later
 * recovers the used length from the header's first and fourth fields.
 */
#include <cstring>

#include "platform/fault.h"
#include "platform/rect_region.h"
#include "shaping/shapes.h"

namespace taro {
namespace {

// The cast wraps modulo 2^32, so negative coordinates keep their two's complement bytes: -1 is
// stored as FF FF FF FF.
void PutLE32(uint8_t* p, int64_t value) {
  const auto v = uint32_t(value);
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

void PutRect(uint8_t* p, const plat::Rect& r) {
  PutLE32(p, r.left);
  PutLE32(p + 4, r.top);
  PutLE32(p + 8, r.right);
  PutLE32(p + 12, r.bottom);
}

}  // namespace

// Excludes the slot's unused tail: three rectangles give 32 + 48 = 80.
uint32_t RecordBytes(const uint8_t* slot) {
  return plat::ReadLE32(slot) + plat::ReadLE32(slot + 12);
}

void WriteRecord(uint8_t* slot, size_t slotBytes, const plat::Rect& bound,
                 const plat::Rect* rects, size_t count) {
  const size_t used = kRecordHeaderBytes + 16 * count;
  if (used > slotBytes) {  // the tables are constants, so this is a bug in them
    plat::ProgrammingError("region record of %d rectangles does not fit its slot", int(count));
  }
  PutLE32(slot, kRecordHeaderBytes);
  PutLE32(slot + 4, 1);  // RDH_RECTANGLES
  PutLE32(slot + 8, int64_t(count));
  PutLE32(slot + 12, int64_t(16 * count));
  PutRect(slot + 16, bound);
  for (size_t i = 0; i < count; ++i) PutRect(slot + kRecordHeaderBytes + 16 * i, rects[i]);
  std::memset(slot + used, 0, slotBytes - used);  // the record's unused room reads as zero
}

}  // namespace taro

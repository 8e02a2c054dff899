// Region records in the platform's RGNDATA byte layout, the sprite shape table and the
// operations that size a window for a shape and clip it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/types.h"
#include "platform/window.h"

namespace taro {

constexpr uint32_t kRecordHeaderBytes = 32;
constexpr int kSpriteSlotRects = 43;  // 720 bytes a slot
constexpr int kCapSlotRects = 25;     // 432 bytes a slot

template <int Rects>
using RegionSlot = std::array<uint8_t, kRecordHeaderBytes + 16 * Rects>;
using SpriteSlot = RegionSlot<kSpriteSlotRects>;
using CapSlot = RegionSlot<kCapSlotRects>;

// A record's byte count as the region call takes it: dwSize + nRgnSize.
uint32_t RecordBytes(const uint8_t* slot);

// Writes one record: header with nCount and nRgnSize from `rects`, the bound, the rects.
void WriteRecord(uint8_t* slot, size_t slotBytes, const plat::Rect& bound,
                 const plat::Rect* rects, size_t count);

// One record of a table as written in the source: its bound and its rectangles.
struct RecordRects {
  plat::Rect bound;
  std::span<const plat::Rect> rects;
};

constexpr bool FitsSlots(std::span<const RecordRects> table, size_t slotRects) {
  for (const RecordRects& r : table) {
    if (r.rects.size() > slotRects) return false;
  }
  return true;
}

// Writes record i of `table` into slot i; slots past the table are left alone.
template <class Slot, size_t Slots, size_t N>
void WriteRecords(std::array<Slot, Slots>& slot, const RecordRects (&table)[N]) {
  static_assert(N <= Slots, "a table has no more records than slots");
  for (size_t i = 0; i < N; ++i) {
    WriteRecord(slot[i].data(), slot[i].size(), table[i].bound, table[i].rects.data(),
                table[i].rects.size());
  }
}

extern std::array<SpriteSlot, 14> aShapeData;

void BuildShapeTable();
void SizeForShape(int32_t shape, plat::Window& window);
plat::RegionHandle ShapeWindow(int32_t shape, plat::Window& window);
// SizeForShape, then ShapeWindow, deleting the hit-test copy at once: what a window that
// only wants its outline (the button, the goal dot, the start panel) does when it loads.
void SizeAndClip(int32_t shape, plat::Window& window);

// Clips a window to a record; on failure shows `readFailure` or `applyFailure` and ends the
// program at once. Shared by the sprite and the cap shaping.
void ClipToRecord(const uint8_t* slot, plat::Window& window, const char* readFailure,
                  const char* applyFailure);

// The exit status after the message of a shape that could not be built or applied.
constexpr int kShapeFailedExit = 1;

}  // namespace taro

// The balloon-cap records and the clipping of a balloon end to one of them. The records
// reach far beyond the 8- or 7-by-18-pixel end windows, whose own size cuts them.
#include "balloon/balloon.h"
#include "platform/fault.h"
#include "shaping/shapes.h"

namespace taro {

std::array<CapSlot, 5> aCapData{};  // slot 4 is never written

namespace {

// Left end with the tail at its lower left (balloon kind 0).
constexpr plat::Rect kCap0[] = {
    {8, 0, 121, 1}, {7, 1, 121, 2}, {5, 2, 121, 3}, {3, 3, 121, 5}, {2, 5, 121, 6},
    {1, 6, 121, 11}, {2, 11, 121, 14}, {1, 14, 121, 16}, {0, 16, 5, 17}, {8, 16, 121, 17},
    {0, 17, 3, 18}, {8, 17, 121, 18}, {0, 18, 121, 270},
};
constexpr plat::Rect kCapBound0{0, 0, 121, 270};

// Right end (balloon kind 0).
constexpr plat::Rect kCap1[] = {
    {7, 0, 106, 1}, {0, 1, 1, 2}, {7, 1, 106, 2}, {0, 2, 3, 3}, {7, 2, 106, 3},
    {0, 3, 5, 5}, {7, 3, 106, 5}, {0, 5, 6, 6}, {7, 5, 106, 6}, {0, 6, 106, 11},
    {0, 11, 6, 12}, {7, 11, 106, 12}, {0, 12, 5, 14}, {7, 12, 106, 14}, {0, 14, 3, 15},
    {7, 14, 106, 15}, {0, 15, 1, 16}, {7, 15, 106, 16}, {7, 16, 106, 18}, {0, 18, 106, 270},
};
constexpr plat::Rect kCapBound1{0, 0, 106, 270};

// Left end (balloon kind 1).
constexpr plat::Rect kCap2[] = {
    {7, 0, 106, 1}, {6, 1, 106, 2}, {4, 2, 106, 3}, {2, 3, 106, 5}, {1, 5, 106, 6},
    {0, 6, 106, 11}, {1, 11, 106, 12}, {2, 12, 106, 14}, {4, 14, 106, 15}, {6, 15, 106, 16},
    {7, 16, 106, 18}, {0, 18, 106, 270},
};
constexpr plat::Rect kCapBound2{0, 0, 106, 270};

// Right end with the tail at its lower right (balloon kind 1).
constexpr plat::Rect kCap3[] = {
    {8, 0, 121, 1}, {0, 1, 1, 2}, {8, 1, 121, 2}, {0, 2, 3, 3}, {8, 2, 121, 3},
    {0, 3, 5, 5}, {8, 3, 121, 5}, {0, 5, 6, 6}, {8, 5, 121, 6}, {0, 6, 7, 11},
    {8, 6, 121, 11}, {0, 11, 6, 14}, {8, 11, 121, 14}, {0, 14, 7, 16}, {8, 14, 121, 16},
    {3, 16, 121, 17}, {5, 17, 121, 18}, {0, 18, 121, 270},
};
constexpr plat::Rect kCapBound3{0, 0, 121, 270};

constexpr RecordRects kCapRecords[] = {
    {kCapBound0, kCap0}, {kCapBound1, kCap1}, {kCapBound2, kCap2}, {kCapBound3, kCap3},
};
static_assert(FitsSlots(kCapRecords, kCapSlotRects), "a cap record has room for 25 rectangles");

}  // namespace

void BuildCapTable() { WriteRecords(aCapData, kCapRecords); }

void ShapeCap(int32_t cap, plat::Window& window) {
  if (cap < 0 || cap >= int32_t(aCapData.size())) {
    plat::ProgrammingError("cap index %d is outside its table", int(cap));
  }
  // The empty slot 4 has a byte count of 0 and so ends with the region message.
  ClipToRecord(aCapData[size_t(cap)].data(), window,
               "リージョンデータの読み込みに失敗しました。", "ウィンドウの整形に失敗しました。");
}

}  // namespace taro

// Sizing a window for a sprite shape and clipping it to the shape's record.
#include <cstdio>

#include "platform/api.h"
#include "shaping/shape_records.h"
#include "shaping/shapes.h"

namespace taro {

std::array<SpriteSlot, 14> aShapeData{};

namespace {

constexpr plat::XForm kIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

[[noreturn]] void Fail(const char* message) {
  plat::MsgBox(message);
  plat::End(kShapeFailedExit);
}

}  // namespace

void BuildShapeTable() {
  WriteShape0(aShapeData[0]);
  WriteShape1(aShapeData[1]);
  WriteShape2(aShapeData[2]);
  WriteShape3(aShapeData[3]);
  WriteShape4(aShapeData[4]);
  WriteShape5(aShapeData[5]);
  WriteShape6(aShapeData[6]);
  WriteShape7(aShapeData[7]);
  WriteShape8(aShapeData[8]);
  WriteShape9(aShapeData[9]);
  WriteShape10(aShapeData[10]);
  WriteShape11(aShapeData[11]);
  WriteShape12(aShapeData[12]);
  WriteShape13(aShapeData[13]);
}

void SizeForShape(int32_t shape, plat::Window& window) {
  plat::Twips height, width;
  if (shape >= 0 && shape <= 10) {
    height = 480, width = 480;
  } else if (shape == 11) {
    height = 90, width = 90;
  } else if (shape == 12) {
    height = 270, width = 270;
  } else if (shape == 13) {
    height = 585, width = 1200;
  } else {
    return;
  }
  window.SetHeight(height);
  window.SetWidth(width);
}

[[noreturn]] void StopOnBadIndex(const char* table, int32_t index) {
  std::fprintf(stderr, "%s index %d is outside its table\n", table, int(index));
  plat::End(kBadShapeIndexExit);
}

void ClipToRecord(const uint8_t* slot, plat::Window& window, const char* readFailure,
                  const char* applyFailure) {
  const plat::RegionHandle outline = plat::ExtCreateRegion(&kIdentity, RecordBytes(slot), slot);
  if (outline == nullptr) Fail(readFailure);
  // From here on the region belongs to the window system.
  if (plat::SetWindowRgn(window.hWnd(), outline, true) == 0) Fail(applyFailure);
}

plat::RegionHandle ShapeWindow(int32_t shape, plat::Window& window) {
  if (shape < 0 || shape >= int32_t(aShapeData.size())) StopOnBadIndex("shape", shape);
  const uint8_t* record = aShapeData[size_t(shape)].data();
  ClipToRecord(record, window, "It failed in reading of region data.",
               "It failed in plastic surgery of a window.");
  // A second copy of the outline for hit tests; null when it cannot be made.
  return plat::ExtCreateRegion(&kIdentity, RecordBytes(record), record);
}

void SizeAndClip(int32_t shape, plat::Window& window) {
  SizeForShape(shape, window);
  if (plat::RegionHandle copy = ShapeWindow(shape, window)) plat::DeleteObject(copy);
}

}  // namespace taro

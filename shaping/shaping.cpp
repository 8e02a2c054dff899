// Sizing a window for a sprite shape and clipping it to the shape's record.
#include "platform/api.h"
#include "platform/fault.h"
#include "shaping/shapes.h"

namespace taro {

namespace {

constexpr plat::XForm kIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

[[noreturn]] void Fail(const char* message) {
  plat::MsgBox(message);
  plat::End(kShapeFailedExit);
}

}  // namespace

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

void ClipToRecord(const uint8_t* slot, plat::Window& window, const char* readFailure,
                  const char* applyFailure) {
  const plat::RegionHandle outline = plat::ExtCreateRegion(&kIdentity, RecordBytes(slot), slot);
  if (outline == nullptr) Fail(readFailure);
  // From here on the region belongs to the window system.
  if (plat::SetWindowRgn(window.hWnd(), outline, true) == 0) Fail(applyFailure);
}

plat::RegionHandle ShapeWindow(int32_t shape, plat::Window& window) {
  if (shape < 0 || shape >= int32_t(aShapeData.size())) {
    plat::ProgrammingError("shape index %d is outside its table", int(shape));
  }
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

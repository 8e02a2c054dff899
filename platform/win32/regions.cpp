// Regions are GDI regions: the records the game builds are already RGNDATA.
#include <cstring>

#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

static_assert(sizeof(XForm) == sizeof(XFORM) && sizeof(XForm::eM11) == sizeof(XFORM::eM11),
              "XForm must be laid out as XFORM");

RegionHandle Win32Backend::CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) {
  // Windows refuses a byte count that stops short of the record's own header and
  // rectangles; wine reads past it. Refuse it here too, so every system agrees.
  if (!data || byteCount < sizeof(RGNDATAHEADER)) return nullptr;
  RGNDATAHEADER header;
  std::memcpy(&header, data, sizeof(header));  // the game's records are plain byte arrays
  if (uint64_t(header.dwSize) + uint64_t(header.nCount) * sizeof(RECT) > byteCount) return nullptr;
  HRGN rgn = ExtCreateRegion(reinterpret_cast<const XFORM*>(xform), DWORD(byteCount),
                             static_cast<const RGNDATA*>(data));
  return reinterpret_cast<RegionHandle>(rgn);
}

bool Win32Backend::DeleteRegion(RegionHandle region) {
  return ::DeleteObject(AsHrgn(region)) != FALSE;
}

bool Win32Backend::RectInRegion(RegionHandle region, const Rect& rect) {
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  return ::RectInRegion(AsHrgn(region), &r) != FALSE;
}

int32_t Win32Backend::ApplyRegion(NativeWindow window, RegionHandle region, bool redraw) {
  return ::SetWindowRgn(AsHwnd(window), AsHrgn(region), redraw ? TRUE : FALSE);
}

}  // namespace plat::win32

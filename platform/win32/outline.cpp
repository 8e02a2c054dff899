// A window's outline as a GDI region. The front end keeps the regions the game builds and
// refuses a record whose byte count stops short of its own header and rectangles (Windows
// refuses it, wine reads past it), so every system agrees before a rectangle gets here.
#include <algorithm>
#include <vector>

#include "platform/win32/internal.h"

namespace plat::win32 {
namespace {

// An RGNDATA of exactly the rectangles given.
HRGN RegionOf(const std::vector<Rect>& rects) {
  std::vector<uint8_t> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  RGNDATAHEADER& h = data->rdh;
  h.dwSize = sizeof(RGNDATAHEADER);
  h.iType = RDH_RECTANGLES;
  h.nCount = DWORD(rects.size());
  h.nRgnSize = DWORD(rects.size() * sizeof(RECT));
  h.rcBound = RECT{0, 0, 0, 0};
  auto* out = reinterpret_cast<RECT*>(data->Buffer);
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    out[i] = RECT{r.left, r.top, r.right, r.bottom};
    if (i == 0) {
      h.rcBound = out[i];
    } else {
      h.rcBound.left = std::min(h.rcBound.left, LONG(r.left));
      h.rcBound.top = std::min(h.rcBound.top, LONG(r.top));
      h.rcBound.right = std::max(h.rcBound.right, LONG(r.right));
      h.rcBound.bottom = std::max(h.rcBound.bottom, LONG(r.bottom));
    }
  }
  return ExtCreateRegion(nullptr, DWORD(bytes.size()), data);
}

}  // namespace

bool Win32Window::SetOutline(const std::vector<Rect>* outline) {
  HRGN rgn = outline ? RegionOf(*outline) : nullptr;
  if (outline && !rgn) return false;
  ++ownChanges_;  // the new outline comes back as a change of the window's place
  const bool set = ::SetWindowRgn(hwnd_, rgn, TRUE) != 0;
  --ownChanges_;
  if (!set && rgn) DeleteObject(rgn);
  return set;  // the window owns the region now
}

}  // namespace plat::win32

// Reads the pointer's cursor straight from the X server, as a user would see it.
#include "tests/qt/desktop.h"

// After the toolkit's headers: Xlib's macros clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace desk {

CursorImage CurrentCursor() {
  CursorImage out;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return out;
  if (XFixesCursorImage* c = XFixesGetCursorImage(d)) {
    out.width = c->width;
    out.height = c->height;
    out.hotX = c->xhot;
    out.hotY = c->yhot;
    out.argb.resize(size_t(c->width) * c->height);
    for (size_t i = 0; i < out.argb.size(); ++i) out.argb[i] = uint32_t(c->pixels[i]);
    XFree(c);
  }
  XCloseDisplay(d);
  return out;
}

}  // namespace desk

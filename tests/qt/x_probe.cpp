// Reads the pointer's cursor and windows' places straight from the X server, as a user
// would see them, and makes a window of another client.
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

QRect XGeometry(uint64_t window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {};
  QRect out;
  ::Window root, child;
  int x, y, rx, ry;
  unsigned w, h, border, depth;
  if (XGetGeometry(d, ::Window(window), &root, &x, &y, &w, &h, &border, &depth) &&
      XTranslateCoordinates(d, ::Window(window), root, 0, 0, &rx, &ry, &child))
    out = QRect(rx, ry, int(w), int(h));
  XCloseDisplay(d);
  return out;
}

BottomGuard::BottomGuard() {
  Display* d = XOpenDisplay(nullptr);
  display_ = d;
  if (!d) return;
  const int screen = DefaultScreen(d);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = BlackPixel(d, screen);
  const ::Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, DisplayWidth(d, screen),
                                   DisplayHeight(d, screen), 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XSelectInput(d, w, ButtonPressMask);  // it takes the presses that reach it
  XMapWindow(d, w);
  XLowerWindow(d, w);
  XSync(d, False);
  window_ = w;
}

BottomGuard::~BottomGuard() {
  if (!display_) return;
  XCloseDisplay(static_cast<Display*>(display_));
}

bool BottomGuard::Under(uint64_t window) const {
  auto* d = static_cast<Display*>(display_);
  if (!d) return false;
  ::Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return false;
  int guard = -1, other = -1;  // bottom first
  for (unsigned i = 0; i < n; ++i) {
    if (children[i] == window_) guard = int(i);
    if (children[i] == ::Window(window)) other = int(i);
  }
  if (children) XFree(children);
  return guard >= 0 && other > guard;
}

}  // namespace desk

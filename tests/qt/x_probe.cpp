// Reads the pointer's cursor and windows' places, states and the work area straight from
// the X server, as a user would see them, and makes a window of another client.
#include "tests/qt/desktop.h"

#include <cstdio>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/tree.h"

// After the toolkit's headers: Xlib's macros clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace desk {

// Asks the X server itself what a test's window or pointer looks like, so checks don't rest on
// what the toolkit believes. The window queries share one connection, made at first use and kept
// until the process ends, and turn a failed lookup into an empty value instead of an error. The
// cursor reader and each bottom guard open connections of their own, which makes the guard another
// client to the server.
xh::Connection& X() {
  static xh::Connection x;
  return x;
}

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
    // Xlib hands each pixel over in an unsigned long, 64 bits wide on 64-bit Linux, so the values
    // are narrowed one by one; a memcpy would interleave padding.
    for (size_t i = 0; i < out.argb.size(); ++i) out.argb[i] = uint32_t(c->pixels[i]);
    XFree(c);
  }
  XCloseDisplay(d);
  return out;
}

QRect XGeometry(uint64_t window) {
  const auto b = xh::RootBox(X(), xcb_window_t(window));
  return b ? QRect(b->x, b->y, b->w, b->h) : QRect();
}

std::optional<xh::WindowRecord> XRecord(uint64_t window) {
  return xh::Record(X(), xcb_window_t(window));
}

// -1 means the attributes could not be read, distinct from XCB_MAP_STATE_UNMAPPED, which is 0.
int XMapState(uint64_t window) {
  const auto a = xh::Attributes(X(), xcb_window_t(window));
  return a ? a->map_state : -1;
}

QRect XWorkArea() {
  const auto a = xh::WorkArea(X());
  return a ? QRect(a->x, a->y, a->w, a->h) : QRect();
}

std::string XDescribe(uint64_t window) {
  const auto r = XRecord(window);
  if (!r) return "no such window";
  char head[128];
  // %+d always writes the sign, so a 32x32 window at 400, -8 reads "32x32+400-8".
  std::snprintf(head, sizeof head, "0x%x %s%s %dx%d%+d%+d state", r->id,
                r->mapped ? "viewable" : "not viewable", r->overrideRedirect ? " override-redirect" : "",
                r->box.w, r->box.h, r->box.x, r->box.y);
  std::string out = head;
  for (const std::string& s : r->states) out += " " + s;
  return out;
}

BottomGuard::BottomGuard() : connection_(std::make_unique<xh::Connection>()) {
  xh::Connection* x = connection_.get();
  if (!x->Ok()) return;
  const xcb_screen_t& s = x->Screen();
  const xcb_window_t w = xcb_generate_id(x->Get());
  // It takes the presses that reach it.
  const uint32_t values[] = {s.black_pixel, 1, XCB_EVENT_MASK_BUTTON_PRESS};
  // The values must follow the mask's bit order: back pixel, override-redirect, event mask.
  // Override-redirect keeps the window manager from framing it, so it stays a direct child of the
  // root, where Under looks.
  xcb_create_window(x->Get(), XCB_COPY_FROM_PARENT, w, x->Root(), 0, 0, s.width_in_pixels,
                    s.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(x->Get(), w);
  const uint32_t below = XCB_STACK_MODE_BELOW;
  xcb_configure_window(x->Get(), w, XCB_CONFIG_WINDOW_STACK_MODE, &below);
  x->Sync();
  window_ = w;
}

BottomGuard::~BottomGuard() = default;

// The root's children come bottom first, so a higher index lies higher. A window that isn't a
// direct child leaves its index at -1, and the answer is false.
bool BottomGuard::Under(uint64_t window) const {
  int guard = -1, other = -1;  // bottom first
  const std::vector<xcb_window_t> tops = xh::Children(X(), X().Root());
  for (int i = 0; i < int(tops.size()); ++i) {
    if (tops[i] == window_) guard = i;
    if (tops[i] == xcb_window_t(window)) other = i;
  }
  return guard >= 0 && other > guard;
}

}  // namespace desk

// A grab from a client of our own, not the game's nor the window manager's: it fails with
// AlreadyGrabbed while any other client holds an active grab, with Frozen while a
// synchronous grab holds the device; a frozen device also keeps XTest's motion queued.
#include "pointer_check.h"

#include <xcb/xcb.h>

#include "tools/common/xcb/reply.h"
#include "tools/desktop_checks/until.h"

namespace hostile {
namespace {

using desktop_checks::Pause;

const char* GrabText(int status) {
  switch (status) {
    case XCB_GRAB_STATUS_SUCCESS: return "granted";
    case XCB_GRAB_STATUS_ALREADY_GRABBED: return "already grabbed";
    case XCB_GRAB_STATUS_FROZEN: return "frozen";
    case XCB_GRAB_STATUS_INVALID_TIME: return "invalid time";
    case XCB_GRAB_STATUS_NOT_VIEWABLE: return "not viewable";
    default: return "no answer";
  }
}

int TryGrab(xh::Connection& x) {
  xcb_connection_t* c = x.Get();
  auto r = xh::Own(xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, x.Root(), XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  if (!r) return -1;
  if (r->status == XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    x.Sync();
  }
  return r->status;
}

// The buttons the server holds down, as the pointer's state mask tells them.
int HeldButtons(xh::Connection& x, int* px, int* py) {
  xcb_connection_t* c = x.Get();
  auto r = xh::Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, x.Root()), nullptr));
  if (!r) return 0;
  *px = r->root_x;
  *py = r->root_y;
  return r->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                    XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5);
}

// Moves the pointer a little through XTest and asks where it is.
bool WarpSeen(xh::Connection& x, desktop_checks::Input& input, std::string* where) {
  int px = 0, py = 0;
  HeldButtons(x, &px, &py);
  const int w = x.Screen().width_in_pixels, h = x.Screen().height_in_pixels;
  const int tx = px > w / 2 ? px - 37 : px + 37, ty = py > h / 2 ? py - 23 : py + 23;
  input.MoveTo(tx, ty);
  for (int i = 0; i < 5; ++i) {
    int qx = 0, qy = 0;
    HeldButtons(x, &qx, &qy);
    if (qx == tx && qy == ty) return true;
    *where = "sent to " + std::to_string(tx) + "," + std::to_string(ty) + ", still at " +
             std::to_string(qx) + "," + std::to_string(qy);
    Pause(20);
  }
  return false;
}

}  // namespace

bool MotionSeen(probe::Session& s, desktop_checks::Input& input, std::string* text) {
  return WarpSeen(s.Out(), input, text);
}

PointerState CheckPointer(probe::Session& s, desktop_checks::Input& input, double seconds) {
  xh::Connection& x = s.Out();
  PointerState st;
  const long end = desktop_checks::NowMs() + long(seconds * 1000);
  int grab = -1;
  bool warp = false;
  std::string where;
  for (int attempt = 0;; ++attempt) {
    int px = 0, py = 0;
    const int held = HeldButtons(x, &px, &py);
    for (int b = 1; b <= 5; ++b)
      if (held & (XCB_BUTTON_MASK_1 << (b - 1))) input.Release(b);
    // A menu open (the game's or the desktop's) holds a grab of its own until it closes.
    if (attempt < 3) input.Key(desktop_checks::kKeyEscape);
    Pause(attempt == 0 ? 150 : 300);
    grab = TryGrab(x);
    warp = WarpSeen(x, input, &where);
    if ((grab == XCB_GRAB_STATUS_SUCCESS && warp) || desktop_checks::NowMs() > end) break;
  }
  st.free = grab == XCB_GRAB_STATUS_SUCCESS && warp;
  st.text = std::string("a grab ") + GrabText(grab) + ", a motion " +
            (warp ? "seen" : "not seen (" + where + ")");
  return st;
}

}  // namespace hostile

// The single looks at the desktop.
#include "tools/window_probe/desktop_state.h"

#include <cstdio>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/reply.h"

namespace probe {

// Answers each question with a fresh round trip to the X server and keeps nothing between calls. A
// failed reply becomes a plain value, such as 0 for a window, so callers see no separate error.
// Two calls do more than look: KeyboardGrabbed briefly takes the keyboard, and StackAbove changes
// the stacking order.
std::string ScreenInfo::Text() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d %d %u %u %u %u", w, h, unsigned(area.x), unsigned(area.y),
                unsigned(area.w), unsigned(area.h));
  return buf;
}

ScreenInfo ReadScreen(Session& s) {
  const xcb_screen_t& scr = s.X().Screen();
  ScreenInfo i;
  i.w = scr.width_in_pixels, i.h = scr.height_in_pixels;
  // With no published area, a 1920x1080 screen prints as "1920 1080 0 0 1920 1080".
  i.area = xh::WorkArea(s.X()).value_or(xh::Box{0, 0, i.w, i.h});
  return i;
}

xcb_window_t Focus(Session& s) {
  xcb_connection_t* c = s.X().Get();
  auto r = xh::Own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return r ? r->focus : 0;
}

bool KeyboardGrabbed(Session& s) {
  xcb_connection_t* c = s.X().Get();
  // The core protocol has no query for a grab, so the probe tries one itself; only the answer
  // "already grabbed" counts as another client's.
  auto r = xh::Own(xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, s.X().Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr));
  const bool other = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  // A grab that succeeded must be given back, or the probe itself would keep the keyboard from
  // other clients.
  if (r && r->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  return other;
}

xcb_window_t CompositingManager(Session& s) {
  xcb_connection_t* c = s.X().Get();
  auto r = xh::Own(xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, s.X().Atom("_NET_WM_CM_S0")), nullptr));
  return r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
}

std::string Restack::Text() const {
  char buf[96];
  if (ok)
    std::snprintf(buf, sizeof buf, "0x%x above 0x%x", top, below);
  else if (!top || !below)
    std::snprintf(buf, sizeof buf, "no such window");
  else
    std::snprintf(buf, sizeof buf, "the server refused the restack (error %u)", error);
  return buf;
}

Restack StackAbove(Session& s, xcb_window_t w, xcb_window_t sibling) {
  Restack r;
  r.top = xh::TopLevelOf(s.X(), w);
  r.below = xh::TopLevelOf(s.X(), sibling);
  // Leaves ok false and error 0; Text() tells this case from a refusal by the zero window.
  if (!r.top || !r.below) return r;
  xcb_connection_t* c = s.X().Get();
  const uint32_t values[] = {r.below, XCB_STACK_MODE_ABOVE};
  // The checked request waits for the server's verdict, so a refusal lands in this result and not
  // in the event queue.
  auto err = xh::Own(xcb_request_check(
      c, xcb_configure_window_checked(c, r.top, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                                      values)));
  r.error = err ? unsigned(err->error_code) : 0;
  r.ok = !err;
  return r;
}

}  // namespace probe

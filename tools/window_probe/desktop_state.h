// Single looks at the desktop: the screen and its work area, the input focus, whether
// another client holds the keyboard, the compositing manager, and a restack by hand.
#pragma once

#include <xcb/xcb.h>

#include <string>

#include "tools/common/xcb/tree.h"
#include "tools/window_probe/session.h"

namespace probe {

// `screen`: "SCREEN_W SCREEN_H AREA_X AREA_Y AREA_W AREA_H", the work area the whole
// screen when the window manager publishes none.
struct ScreenInfo {
  int w = 0, h = 0;
  xh::Box area;
  std::string Text() const;
};
ScreenInfo ReadScreen(Session& s);

// `focus`: the window that has the input focus (0 for none).
xcb_window_t Focus(Session& s);
// `grabbed`: whether another client holds the keyboard grab, as an open pop-up menu does.
bool KeyboardGrabbed(Session& s);
// `cm`: the owner of _NET_WM_CM_S0, 0 if none.
xcb_window_t CompositingManager(Session& s);

// `above WINDOW SIBLING`: the top-level of WINDOW stacked directly above SIBLING's, asking
// no window manager (for an unmanaged cover that the stacking list never shows).
struct Restack {
  bool ok = false;
  xcb_window_t top = 0, below = 0;  // 0 for a window that is gone
  unsigned error = 0;               // the server's error code when it refused
  std::string Text() const;
};
Restack StackAbove(Session& s, xcb_window_t w, xcb_window_t sibling);

}  // namespace probe

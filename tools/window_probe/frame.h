// `frame WINDOW`: what the window asks of its frame (Motif hints, size hints, types, owner)
// and what the window manager allows (_NET_WM_ALLOWED_ACTIONS), and whether that makes a
// fixed dialog frame.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/window_probe/session.h"

namespace probe {

struct FrameReport {
  std::vector<std::string> actions;  // the last words of _NET_WM_ALLOWED_ACTIONS
  uint32_t functions = 1, decorations = 1;  // Motif's; bit 0: all but those named
  int w = 0, h = 0, minW = 0, minH = 0, maxW = 0, maxH = 0;
  std::string type;  // the types' last words, joined by commas
  xcb_window_t owner = 0;  // WM_TRANSIENT_FOR
  // A window of one size, a dialog among its types, whose Motif hints offer neither a
  // resize, a minimise nor a maximise, and that the window manager lets neither be resized
  // nor maximised. (Full screen, which some window managers offer every window, is no
  // part of the frame.)
  bool fixed = false;
  bool ownMinimize = false;  // the window manager offers a minimise of its own
  // 0 a fixed dialog frame, 3 one but for the window manager's own minimise, else 1.
  int Status() const { return !fixed ? 1 : ownMinimize ? 3 : 0; }
  // "actions=A,B.. motif=FUNCTIONS/DECORATIONS size=WxH min=WxH max=WxH type=T owner=0xID"
  std::string Text() const;
};
// nullopt when the window is gone.
std::optional<FrameReport> ReadFrame(Session& s, xcb_window_t w);

}  // namespace probe

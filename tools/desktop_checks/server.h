// What the checks read from the X server directly, as typed window records through the
// tools' xcb helpers: the screen and work area, the game's windows, focus, frames.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "geometry.h"
#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/tree.h"
#include "tools/common/xcb/window_record.h"

namespace desktop_checks {

struct ScreenRecord {
  int w = 0, h = 0;
  xh::Box area;  // the work area, the whole screen if none is published
};

class Server {
 public:
  Server() = default;  // on $DISPLAY
  bool ok() const { return x_.Ok(); }

  ScreenRecord Screen();
  std::vector<xh::WindowRecord> Windows(pid_t pid);
  // The first viewable window of the process of that size.
  std::optional<xh::WindowRecord> Sized(pid_t pid, Size size);
  std::optional<xh::WindowRecord> Window(pid_t pid, xcb_window_t id);
  // The first window whose WM_CLASS instance is that name.
  xcb_window_t ByInstance(const std::string& instance);
  xcb_window_t Focus();
  xcb_window_t Top(xcb_window_t w);  // the root's child that holds it
  std::optional<xh::Box> TopBox(xcb_window_t w);
  int Depth(xcb_window_t w);  // 0 if gone
  long ShapedPixels(xcb_window_t w, Size size);
  std::string Cm();  // the compositing manager's window, empty if there is none

 private:
  xh::Connection x_;
};

std::string Hex(unsigned id);

}  // namespace desktop_checks

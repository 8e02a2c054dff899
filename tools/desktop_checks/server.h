// What the checks read of the game's windows and the xterm, as typed window records
// through the tools' xcb helpers, on the display whose windows the probe reads.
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

class Server {
 public:
  explicit Server(xh::Connection& x) : x_(x) {}

  // The first viewable window of the process of that size.
  std::optional<xh::WindowRecord> Sized(pid_t pid, Size size);
  std::optional<xh::WindowRecord> Window(pid_t pid, xcb_window_t id);
  std::vector<xh::WindowRecord> Windows(pid_t pid);
  // The first window whose WM_CLASS instance is that name.
  xcb_window_t ByInstance(const std::string& instance);
  xcb_window_t Top(xcb_window_t w);  // the root's child that holds it
  std::optional<xh::Box> TopBox(xcb_window_t w);
  int Depth(xcb_window_t w);  // 0 if gone
  long ShapedPixels(xcb_window_t w, Size size);

 private:
  xh::Connection& x_;
};

std::string Hex(unsigned id);

}  // namespace desktop_checks

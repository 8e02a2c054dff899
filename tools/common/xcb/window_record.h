// A window as the checks see it, read from the server in one go: its box on the root,
// map state, the window manager's bypass, types, states, title, class and process.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/tree.h"

namespace xh {

struct WindowRecord {
  xcb_window_t id = 0;
  Box box;  // on the root
  bool mapped = false;  // viewable: mapped, and its parents too
  bool overrideRedirect = false;
  // The names after their last "_TYPE_" or "_STATE_", in lower case, most specific type
  // first: "utility", "dialog"; "skip_taskbar".
  std::vector<std::string> types, states;
  std::string title;                // _NET_WM_NAME or WM_NAME
  std::string instance, className;  // WM_CLASS
  uint32_t pid = 0;                 // 0 when the window names none

  bool HasType(std::string_view t) const;
  bool HasState(std::string_view s) const;
};

// The records of these windows, those gone left out; a few round trips for them all.
std::vector<WindowRecord> Records(Connection& x, const std::vector<xcb_window_t>& ws);
std::optional<WindowRecord> Record(Connection& x, xcb_window_t w);
// The windows of the process, parents before children.
std::vector<WindowRecord> ListWindowsOf(Connection& x, uint32_t pid);

}  // namespace xh

// The running window manager as the checks find it: a window of its own, its process (asked
// of the X server, since many managers put no pid on their own windows), and the command
// line and environment it was started with, to start it again.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/common/xcb/connection.h"

namespace desktop_checks {

struct WmProcess {
  xcb_window_t window = 0;  // WmWindow's
  pid_t pid = 0;
  std::vector<std::string> argv, env;  // empty when /proc does not tell them
};

// The window manager now; none when there is none, or no process of it is known.
std::optional<WmProcess> RunningWm(xh::Connection& x);
// The owner of the manager's selection WM_S0 now, or else the check window on the root
// (_NET_SUPPORTING_WM_CHECK); 0: none. mutter, replaced, deletes the check as it goes,
// after the new one has set it.
xcb_window_t WmWindow(xh::Connection& x);

}  // namespace desktop_checks

// Asking the window manager as a pager or a taskbar does: a client message about a window,
// sent to the root for the window manager to act on.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>

#include "tools/common/xcb/connection.h"

namespace desktop_checks {

void AskWindowManager(xh::Connection& x, xcb_window_t window, const char* type,
                      std::initializer_list<uint32_t> data);

}  // namespace desktop_checks

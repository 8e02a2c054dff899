// The work area the window manager publishes on the root, as a raw fact for the front end,
// and the desktop's DPI from the root's resource database.
#pragma once

#include <optional>

#include "platform/types.h"

namespace plat::qt::x11 {

// The current desktop's _NET_WORKAREA on the root; none off X11 or where none is published.
std::optional<Rect> PublishedWorkArea();
// Xft.dpi of the resource database on the root; none where it is not set.
std::optional<double> ResourceDpi();

}  // namespace plat::qt::x11

// The work area the window manager publishes on the root, as a raw fact for the front end.
#pragma once

#include <optional>

#include "platform/types.h"

namespace plat::qt::x11 {

// The current desktop's _NET_WORKAREA on the root; none off X11 or where none is published.
std::optional<Rect> PublishedWorkArea();

}  // namespace plat::qt::x11

// The area the window manager gives a maximised window, asked of it with a window of our
// own that shows nothing, where it publishes no work area at all.
#pragma once

#include <optional>

#include "platform/types.h"

namespace plat::qt::x11 {

// The area a window maximised on `monitor` fills, its frame included, as a raw fact for
// the front end; asked only of Enlightenment (the one window manager known to keep it
// to itself), once for each window manager and screen size, since it blocks for a moment.
std::optional<Rect> MaximisedArea(const Rect& monitor);

}  // namespace plat::qt::x11

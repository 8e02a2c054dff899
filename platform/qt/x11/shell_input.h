// The input region a compositing shell keeps on its overlay window: where it takes the
// presses for what it draws itself (its top bar, a dock that reserves no space), the only
// trace such a dock leaves on the X side.
#pragma once

#include <xcb/xcb.h>

#include <vector>

#include "platform/backend.h"

namespace plat::qt::x11 {

// The region's rectangles as docks that reserve nothing, their frames on the whole screen;
// none where no compositor runs, or where the region spans much of the screen (a shell
// that takes the desktop's own presses, or one showing its overview), since it then tells
// nothing of where a bar is. Asks the watching connection to hear the region's changes.
std::vector<Dock> ShellInputDocks();

// The event that tells `watch` of a change to that region, or of the compositor's.
bool IsShellInputChange(xcb_connection_t* watch, const xcb_generic_event_t& e);

}  // namespace plat::qt::x11

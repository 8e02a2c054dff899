// Presses that XWayland gives one of our windows only as the event of one of its pointer
// devices, not of the pointer the toolkit follows, handed to the toolkit as the pointer's.
#pragma once

#include <xcb/xcb.h>

namespace plat::qt::x11 {

class Connection;

// Looks at an XInput event before the toolkit, which handles it as ever.
void NoteDeviceButton(const Connection& x, const xcb_generic_event_t& e);

}  // namespace plat::qt::x11

// The requests of our own for sprites past the window manager: map, unmap, move and
// stack, each one request and no round trip, and the background the server paints.
// All return false off X11.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace plat::qt::x11 {

class WindowRecord;

bool Map(WindowRecord& r);
bool Unmap(WindowRecord& r);
bool Move(WindowRecord& r, int x, int y);
// Whether the server tells the toolkit of a sprite's maps, moves and restacks. A shown
// sprite past the window manager needs none of them (we tell the toolkit its place), and
// each would wake the toolkit's reader thread.
void HearStructure(WindowRecord& r, bool hear);
// Fills the window with a colour (0x00BBGGRR) that the server itself keeps painted.
bool SetBackground(WindowRecord& r, uint32_t color);
bool CanSetBackground();

// Stacks `w` directly below `sibling`; sibling 0: at the top of everything.
void SendStackBelow(xcb_connection_t* c, xcb_window_t w, xcb_window_t sibling);

}  // namespace plat::qt::x11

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
// What the server tells the toolkit of a sprite beyond its input: its maps, moves and
// restacks (structure) and the parts to paint again (exposures). A shown sprite the server
// paints needs neither (we tell the toolkit its place), and each notice would wake the
// toolkit's reader thread.
void HearOf(WindowRecord& r, bool structure, bool exposures);
// After a resize of a mapped sprite under XWayland: its outline told again as it is (see
// the .cpp). False where nothing was sent.
bool OutlineAgainAfterResize(WindowRecord& r);
// Fills the window with a colour (0x00BBGGRR) that the server itself keeps painted.
bool SetBackground(WindowRecord& r, uint32_t color);
bool CanSetBackground();

// Takes the sprite's buttons for the program itself (a passive grab of its own, with no
// freezing), before the window manager manages it: see the .cpp.
bool ClaimButtons(WindowRecord& r);
// Gives up the pointer grab that a press on a claimed sprite made, so that the menu the
// press opens can take the pointer itself: a new grab of the toolkit's fails while that one
// holds.
void YieldClaimedPress(WindowRecord& r);

// Stacks `w` directly below `sibling`; sibling 0: at the top of everything.
void SendStackBelow(xcb_connection_t* c, xcb_window_t w, xcb_window_t sibling);

}  // namespace plat::qt::x11

// A pass that moved a sprite the toolkit paints out from under a window above it (or in
// from beyond the screen's edge) waits for the exposures the move made, so that the rows
// it brought into view are painted within the pass, not a pass later. (What a grown
// outline shows the toolkit repaints by itself.)
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace plat::qt::x11 {

class Connection;
class WindowRecord;

// The pass's wait: the window whose move asked for it, and the marks sent and heard back.
struct ExposureMarks {
  xcb_window_t due = 0;  // 0: no move of this pass revealed anything
  uint32_t sent = 0, back = 0;
};

// After our own move of the window from (fromX, fromY) to (x, y), sizes unchanged: a wait
// is due when the move brings hidden pixels of it into view. Asks the server nothing.
void MovedPainted(WindowRecord& r, int fromX, int fromY, int x, int y);
// When a wait is due: a mark sent to ourselves behind the moves, and the toolkit's events
// handled until it is back (the exposures come before it), for kLongestWait at most.
void AwaitExposures();
// From the event filter: true for a mark of ours, which the toolkit never sees.
bool HeardExposureMark(Connection& x, const xcb_client_message_event_t& e);

}  // namespace plat::qt::x11

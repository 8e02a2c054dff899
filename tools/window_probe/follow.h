// Following a process's windows over time: `catch` stops the process once a window of a
// size reaches a band, `track` reports a window's every change of place, `log` every map,
// unmap, move and destroy the server reports.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tools/window_probe/session.h"
#include "tools/window_probe/windows.h"

namespace probe {

// `catch PID WxH YMIN YMAX TIMEOUT_MS`: runs the process in short slices (stop, look,
// continue) until a viewable window of it of that size has its top in [YMIN, YMAX], and
// leaves it stopped (status 0). Status 3 if the window is first seen above YMIN (it rose
// past the band), 1 on the timeout.
struct Caught {
  int status = 1;
  std::optional<Listed> window;
};
Caught CatchWindow(Session& s, pid_t pid, int w, int h, int yMin, int yMax, int timeoutMs,
                   void (*watching)());

// `track PID WxH TIMEOUT_MS`: looks every millisecond at the process's viewable window of
// that size, calling `moved` at the first look and at every change of place. True once the
// window, seen, is no longer viewable; false after the timeout.
bool TrackWindow(Session& s, pid_t pid, int w, int h, int timeoutMs, void (*watching)(),
                 const std::function<void(int x, int y)>& moved);

// `log PID TIMEOUT_MS`: a line per report about the process's top-level windows, stamped in
// ms from the start: "MS map|move 0xID X Y W H" or "MS unmap|destroy 0xID". False when
// the connection broke.
bool LogWindows(Session& s, uint32_t pid, int timeoutMs, void (*watching)(),
                const std::function<void(const std::string& line)>& report);

}  // namespace probe

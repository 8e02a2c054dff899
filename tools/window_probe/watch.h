// `watch PID PANEL X Y W H TIMEOUT_MS OUT`: the strip X,Y,W,H of the root looked at as
// often as can be from now until PANEL was hidden and is shown again (or the timeout),
// counting per look the pixels inside the boxes of the process's shown windows that differ
// from the first look: what a player sees flicker while the game rises and sinks back.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

#include "tools/window_probe/session.h"

namespace probe {

struct StripWatch {
  long looks = 0, worst = 0, worstMs = 0;  // the most changed pixels in one look, and when
  bool hidden = false;                     // whether the panel hid at all
  std::string Text() const;                // "LOOKS WORST AT_MS"
};
// nullopt when the strip cannot be grabbed; OUT (may be null) gets the worst look as a PPM.
std::optional<StripWatch> WatchStrip(Session& s, uint32_t pid, xcb_window_t panel, int x, int y,
                                     int w, int h, int timeoutMs, const char* outFile,
                                     void (*watching)());

}  // namespace probe

// `raise PID XTERM TIMEOUT_MS [CLICK_CMD]`: the xterm brought over the sprites as another
// program would, and how long until the sprites are all above it again.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

#include "tools/window_probe/session.h"

namespace probe {

struct RaiseVerdict {
  // The way the xterm came up: activated, raised by its client, its frame raised, clicked;
  // -1 when none of them brought it over the sprites.
  int way = -1;
  bool back = false;  // the sprites were above it again, after `ms`
  long long ms = 0;
  int timeoutMs = 0;
  // 0 back in time, 1 late or never back, 2 the xterm was never raised.
  int Status() const { return way < 0 ? 2 : back && ms <= timeoutMs ? 0 : 1; }
  std::string Text() const;
};
// Tries each way in turn, gentlest first; `clickCmd` (may be null) runs for the last.
RaiseVerdict CheckRaise(Session& s, uint32_t pid, xcb_window_t xterm, int timeoutMs,
                        const char* clickCmd);

}  // namespace probe

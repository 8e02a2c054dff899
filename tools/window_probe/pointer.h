// Moving the pointer as a user does, on the output display when there is one, and asking
// which root child a press there reaches.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

#include "tools/window_probe/session.h"

namespace probe {

// Moves the pointer to X,Y; on an output display, waits until the nested server has it.
void PointerTo(Session& s, int x, int y);

// `hit X Y`: the root's child a press at X,Y goes to, and its client's process.
struct Hit {
  xcb_window_t top = 0;  // 0: the root itself
  bool known = true;     // false for a root child the stack no longer lists
  uint32_t pid = 0;
  std::string type = "-", title;
  std::string Text() const;
};
Hit HitAt(Session& s, int x, int y);

}  // namespace probe

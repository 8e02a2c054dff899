// Where the desktop's own configuration puts the taskbar and the primary monitor, as the
// desktop's start tells the checks (TARO_EXPECT_TASKBAR, TARO_EXPECT_PRIMARY: "X Y W H" on
// the root), and the floor line they make: what the game must find, read apart from it.
#pragma once

#include <optional>
#include <string>

#include "tools/common/xcb/tree.h"
#include "tools/window_probe/desktop_state.h"

namespace desktop_checks {

struct Expected {
  xh::Box screen;                  // the whole root
  xh::Box primary;                 // the whole root when not told
  std::optional<xh::Box> taskbar;  // told, else the strip under the work area, if any
  bool told = false;               // the taskbar came from the desktop's start
  int floor = 0;                   // where the start panel's bottom must stand
  std::string Text() const;
};

// A taskbar along the primary monitor's bottom edge puts the floor on its top edge; one at
// the top or a side leaves it on the monitor's bottom. Untold, the work area's bottom.
Expected ReadExpected(const probe::ScreenInfo& screen);

// "X Y W H" as four integers; nullopt for anything else.
std::optional<xh::Box> ParseBox(const char* text);
std::string BoxText(const xh::Box& b);

// `a` and `b` in common (empty when they do not meet).
xh::Box Meet(const xh::Box& a, const xh::Box& b);
inline long Area(const xh::Box& b) { return b.w > 0 && b.h > 0 ? long(b.w) * b.h : 0; }

}  // namespace desktop_checks

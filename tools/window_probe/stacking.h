// The root's children as the stacking checks see them, and the verdict on where the
// game's sprites stand among the xterm, the desktop windows and the docks.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/xcb/tree.h"
#include "tools/window_probe/session.h"

namespace probe {

// A root child: the window manager's frame or an unmanaged window, described by the
// client inside it.
struct Level {
  xcb_window_t top = 0, client = 0;
  bool viewable = false, overrideRedirect = false, takesInput = true;
  xh::Box box;
  uint32_t pid = 0;
  std::string type = "-", title;
};

// The root's children, bottom first.
std::vector<Level> Stack(Session& s);
// `tree`'s line of a level: "0xID MAP OR X Y W H PID TYPE TITLE".
std::string TreeLine(const Level& l);

// A sprite: a shown window of the game that is no menu and no dialog.
bool NotSprite(const std::string& type, const std::string& title);
bool IsSprite(const Level& l, uint32_t pid);
// A dock: typed so, or wholly outside the work area (a window manager's own taskbar
// has no type).
bool IsDock(Session& s, const Level& l);
// The highest sprite's root child; 0 when none is shown.
xcb_window_t TopSprite(Session& s, uint32_t pid);

// `stacking PID XTERM`: every shown sprite above the xterm's frame and every desktop
// window, below every dock, and under no other window that takes input over it.
struct StackingVerdict {
  int sprites = 0, lowest = -1, highest = -1, xtermAt = -1;
  size_t levels = 0;
  std::vector<std::string> complaints;  // what stands on the wrong side, the first few
  bool Ok() const { return sprites > 0 && complaints.empty(); }
  std::string Text() const;
};
StackingVerdict CheckStacking(Session& s, uint32_t pid, xcb_window_t xterm);

}  // namespace probe

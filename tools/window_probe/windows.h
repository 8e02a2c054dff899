// A process's windows as the probe prints them: "0xID MAP X Y W H PIXELS RECTS TYPE
// TITLE", MAP "viewable" or "unmapped", X and Y on the root, PIXELS the area of the
// bounding shape inside the window, TYPE the last words of its window types in lower case
// joined by commas ("-" if none), TITLE its _NET_WM_NAME or WM_NAME on one line.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/xcb/tree.h"
#include "tools/common/xcb/window_record.h"
#include "tools/window_probe/session.h"

namespace probe {

struct Listed {
  xh::WindowRecord record;
  long pixels = 0;  // of the bounding shape, inside the window
  int rects = 0;
};

// The window's types joined by commas, "-" if none.
std::string TypeText(const std::vector<std::string>& types);
// The window's types and title as the line shows them, read without its place.
std::string TypeOf(Session& s, xcb_window_t w);
std::string TitleOf(Session& s, xcb_window_t w);

// The window seen at `place`, with its shape and names read now.
Listed Describe(Session& s, const xh::Place& place);
std::string Line(const Listed& w);

// `list PID`: every window of the process, parents before children.
std::vector<Listed> List(Session& s, uint32_t pid);

}  // namespace probe

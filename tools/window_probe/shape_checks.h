// What a window's bounding shape covers: its rectangles, its outline in blocks of K x K,
// and which of its pixels a press reaches.
#pragma once

#include <xcb/xcb.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "tools/window_probe/session.h"

namespace probe {

// The bounding shape as a bitmap of the window's size, a byte per pixel; nullopt if gone.
struct ShapeBitmap {
  int width = 0, height = 0;
  std::vector<char> in;
  bool At(int x, int y) const { return in[size_t(y) * size_t(width) + size_t(x)]; }
};
std::optional<ShapeBitmap> ReadShapeBitmap(Session& s, xcb_window_t w);

// `outline WINDOW K [EDGE]`: the rows "y:x0-x1,x2-x3 ..." of the shape in pixels of K x K,
// runs half-open, empty rows left out. Status 1 (with why in `text`) when the window's size
// or a block is not wholly in or out of the shape; 2 when the window is gone. Rows at or
// below EDGE (a y on the root: the work area's edge) are cut away by the game: a block
// across it is judged on its rows above, and the rows wholly below it are left out; a
// window whose bottom is EDGE may end inside its last block.
struct Outline {
  int status = 0;
  std::string text;
};
Outline OutlineOf(Session& s, xcb_window_t w, int k, int edge = INT_MAX);

// `hits WINDOW X Y W H`: the pointer moved to every pixel of the area, counting pixels
// inside the shape that reach the window and that do not, and outside that do and do not.
struct Hits {
  long inHit = 0, inMiss = 0, outHit = 0, outMiss = 0;
};
std::optional<Hits> HitsOf(Session& s, xcb_window_t w, int x, int y, int width, int height);

}  // namespace probe

// The window tree: children in stacking order, every window below the root, the root's
// child that holds a window, and windows' places, sizes and map state.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/reply.h"

namespace xh {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
  bool Overlaps(const Box& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// A window's box on the root and its map state.
struct Place {
  xcb_window_t id = 0;
  Box box;
  bool viewable = false, overrideRedirect = false;
};

// The window's children, bottom of the stack first; empty if it is gone.
std::vector<xcb_window_t> Children(Connection& x, xcb_window_t w);
// Every window below the root, parents before children.
std::vector<xcb_window_t> AllWindows(Connection& x);
// The root's child that holds `w` (a frame, or `w` itself); 0 if it is gone.
xcb_window_t TopLevelOf(Connection& x, xcb_window_t w);

// The window's box in its parent's coordinates (as GetGeometry tells it).
std::optional<Box> Geometry(Connection& x, xcb_window_t w);
// The window's box on the root.
std::optional<Box> RootBox(Connection& x, xcb_window_t w);
Reply<xcb_get_window_attributes_reply_t> Attributes(Connection& x, xcb_window_t w);
// The places of many windows in one round trip; nullopt for those now gone.
std::vector<std::optional<Place>> Places(Connection& x, const std::vector<xcb_window_t>& ws);

}  // namespace xh

// The docks on the screen, found with round trips when the stacking mirror asks again
// which windows are kept above: the client list's windows of the dock type, and the
// root's children outside that list that are docks or hold one (a bar that keeps out of
// the client list, itself unmanaged or in its window manager's unmanaged frame).
#pragma once

#include <xcb/xcb.h>

#include <span>
#include <unordered_set>
#include <vector>

#include "platform/backend.h"
#include "platform/qt/x11/stacking_order.h"

namespace plat::qt::x11 {

struct Atoms;

struct DockWindow {
  uint32_t frame = 0;   // the root's child that holds it
  uint32_t client = 0;  // the window that carries the dock type and the strut
  Strut strut;
};

// `listed` are the client list's docks as {frame, client}; `skip` the root's children not
// to look into (the client list's frames, the program's own windows). Asks for each dock's
// property changes on `c`, so that a new strut is heard.
std::vector<DockWindow> FindDocks(xcb_connection_t* c, const Atoms& a,
                                  std::span<const DockWindow> listed,
                                  std::span<const stacking::Child> children,
                                  const std::unordered_set<uint32_t>& skip);

// A dock's strut: _NET_WM_STRUT_PARTIAL, else the older _NET_WM_STRUT, from the values.
Strut StrutOf(std::span<const uint32_t> partial, std::span<const uint32_t> whole);

}  // namespace plat::qt::x11

// What window managers and clients publish by the desktop conventions: the client list,
// the work area, a window's state, types, process and title, and the ICCCM's WM_STATE.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/tree.h"

namespace xh {

// _NET_CLIENT_LIST: the managed clients, oldest first.
std::vector<xcb_window_t> ClientList(Connection& x);
// The first desktop's work area; nullopt when the window manager publishes none.
std::optional<Box> WorkArea(Connection& x);
// _NET_WM_STATE and _NET_WM_WINDOW_TYPE (most specific first).
std::vector<xcb_atom_t> NetState(Connection& x, xcb_window_t w);
std::vector<xcb_atom_t> WindowTypes(Connection& x, xcb_window_t w);
// Whether the window manager has put WM_STATE on the window: a managed client.
bool HasWmState(Connection& x, xcb_window_t w);
std::optional<uint32_t> Pid(Connection& x, xcb_window_t w);
// _NET_WM_NAME, or WM_NAME when that is empty.
std::string Title(Connection& x, xcb_window_t w);
// Every window that says it belongs to the process, parents before children.
std::vector<xcb_window_t> WindowsOfPid(Connection& x, uint32_t pid);

// What follows the last `marker` in the atom's name, in lower case: "dialog" for
// "_NET_WM_WINDOW_TYPE_DIALOG" and "_TYPE_"; a name without the marker whole, in lower case.
std::string ShortName(const std::string& atomName, const std::string& marker);

}  // namespace xh

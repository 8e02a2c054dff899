// Reads through taro_xcb on the probe session's connection.
#include "server.h"

#include <cstdio>

#include "tools/common/xcb/reply.h"
#include "tools/common/xcb/shape.h"

namespace desktop_checks {

std::string Hex(unsigned id) {
  // A 32-bit id needs at most 11 bytes here: 0x, eight digits and the terminator.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", id);
  return buf;
}

std::vector<xh::WindowRecord> Server::Windows(pid_t pid) {
  return xh::ListWindowsOf(x_, uint32_t(pid));
}

std::optional<xh::WindowRecord> Server::Sized(pid_t pid, Size size) {
  // The size must match exactly and unmapped windows are passed over; with two of one size, the
  // list's order decides.
  for (const xh::WindowRecord& r : Windows(pid))
    if (r.mapped && r.box.w == size.w && r.box.h == size.h) return r;
  return std::nullopt;
}

std::optional<xh::WindowRecord> Server::Window(pid_t pid, xcb_window_t id) {
  std::optional<xh::WindowRecord> r = xh::Record(x_, id);
  // An id now held by another process counts as gone. An unmapped window is still returned, so
  // callers such as PanelShown test mapped themselves.
  if (r && r->pid != uint32_t(pid)) return std::nullopt;
  return r;
}

xcb_window_t Server::ByInstance(const std::string& instance) {
  for (const xh::WindowRecord& r : xh::Records(x_, xh::AllWindows(x_)))
    if (r.instance == instance) return r.id;
  // No window has the id 0, so it stands for no match.
  return 0;
}

xcb_window_t Server::Top(xcb_window_t w) { return xh::TopLevelOf(x_, w); }

std::optional<xh::Box> Server::TopBox(xcb_window_t w) { return xh::RootBox(x_, Top(w)); }

int Server::Depth(xcb_window_t w) {
  auto g = xh::Own(xcb_get_geometry_reply(x_.Get(), xcb_get_geometry(x_.Get(), w), nullptr));
  return g ? g->depth : 0;
}

long Server::ShapedPixels(xcb_window_t w, Size size) {
  const auto rects = xh::ShapeRects(x_, w);
  // 0 means either no rectangles could be had or none of their area lies inside the size.
  return rects ? xh::AreaInside(*rects, size.w, size.h) : 0;
}

}  // namespace desktop_checks

#include "platform/qt/x11/work_area.h"

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {

// Four values a desktop; a window manager that names no current desktop has one.
std::optional<Rect> PublishedWorkArea() {
  const Connection* x = Connection::Get();
  if (!x) return std::nullopt;
  xcb_connection_t* c = x->Xcb();
  const auto areaCookie =
      xcb_get_property(c, 0, x->Root(), x->Atom().workArea, XCB_ATOM_CARDINAL, 0, 4096);
  const auto deskCookie =
      xcb_get_property(c, 0, x->Root(), x->Atom().currentDesktop, XCB_ATOM_CARDINAL, 0, 1);
  const auto area = Own(xcb_get_property_reply(c, areaCookie, nullptr));
  const auto desk = Own(xcb_get_property_reply(c, deskCookie, nullptr));
  const std::span<const uint32_t> v = Values(area), d = Values(desk);
  size_t at = d.empty() ? 0 : 4 * size_t(d[0]);
  if (at + 4 > v.size()) at = 0;
  if (v.size() < 4) return std::nullopt;
  const auto x0 = int32_t(v[at]), y0 = int32_t(v[at + 1]);
  return Rect{x0, y0, x0 + int32_t(v[at + 2]), y0 + int32_t(v[at + 3])};
}

}  // namespace plat::qt::x11

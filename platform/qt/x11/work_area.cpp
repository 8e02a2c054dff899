/*
 * Reads two facts off the root window: the current desktop's work area, turned from position and
 * size into edges, and a DPI picked out of the resource text. Each function asks the server anew
 * and keeps nothing between calls. With no connection or no usable property, the answer is
 * nullopt.
 */
#include "platform/qt/x11/work_area.h"

#include <cstdlib>
#include <string>
#include <string_view>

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
  // Sent before either reply is awaited, so both answers cost one round trip.
  const auto deskCookie =
      xcb_get_property(c, 0, x->Root(), x->Atom().currentDesktop, XCB_ATOM_CARDINAL, 0, 1);
  const auto area = Own(xcb_get_property_reply(c, areaCookie, nullptr));
  const auto desk = Own(xcb_get_property_reply(c, deskCookie, nullptr));
  const std::span<const uint32_t> v = Values(area), d = Values(desk);
  size_t at = d.empty() ? 0 : 4 * size_t(d[0]);
  // Desktop 2 starts at value 8 and needs 12 in all; where only 4 are published, the first
  // desktop's are used.
  if (at + 4 > v.size()) at = 0;
  if (v.size() < 4) return std::nullopt;
  const auto x0 = int32_t(v[at]), y0 = int32_t(v[at + 1]);
  return Rect{x0, y0, x0 + int32_t(v[at + 2]), y0 + int32_t(v[at + 3])};
}

// Lines of "name:\tvalue"; the database is the desktop's, read as plain text.
std::optional<double> ResourceDpi() {
  const Connection* x = Connection::Get();
  if (!x) return std::nullopt;
  const auto r = Own(xcb_get_property_reply(
      x->Xcb(), xcb_get_property(x->Xcb(), 0, x->Root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16),
      nullptr));
  if (!r || r->format != 8) return std::nullopt;
  const std::string_view text(static_cast<const char*>(xcb_get_property_value(r.get())),
                              size_t(xcb_get_property_value_length(r.get())));
  constexpr std::string_view kName = "Xft.dpi:";
  for (size_t at = 0; at < text.size();) {
    // A last line without a newline ends with the text; `at` then steps past the end and the loop
    // stops.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, kName.size()) == kName) {
      const std::string value(line.substr(kName.size()));
      const double dpi = std::strtod(value.c_str(), nullptr);
      // Text that is no number parses as 0 and is refused here too; the search goes on to later
      // lines.
      if (dpi >= 24 && dpi <= 960) return dpi;
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace plat::qt::x11

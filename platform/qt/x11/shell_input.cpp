// The overlay window is the compositing manager's: it is asked for and let go at once,
// so that it never outlives the compositor that holds it.
#include "platform/qt/x11/shell_input.h"

#include <xcb/composite.h>
#include <xcb/shape.h>
#include <xcb/xfixes.h>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

// A shell's own chrome is a few strips; more than this share of the screen is not.
constexpr int64_t kChromeShare = 4;

xcb_window_t Overlay(const Connection& x) {
  // A rootless XWayland has no overlay of the compositor's: asked for one, it would make
  // one, over the whole screen, for as long as the request is held.
  xcb_connection_t* c = x.Xcb();
  if (x.Rootless()) return XCB_WINDOW_NONE;
  const auto owner = Own(xcb_get_selection_owner_reply(
      c, xcb_get_selection_owner(c, x.Atom().cmOwner), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
  const auto overlay = Own(xcb_composite_get_overlay_window_reply(
      c, xcb_composite_get_overlay_window(c, x.Root()), nullptr));
  xcb_composite_release_overlay_window(c, x.Root());
  return overlay ? xcb_window_t(overlay->overlay_win) : xcb_window_t(XCB_WINDOW_NONE);
}

// A compositor that comes or goes takes its overlay with it: `watch` hears the selection's
// owner change, once asked.
void HearCompositor(xcb_connection_t* watch, const Connection& x) {
  static bool asked = false;
  if (asked) return;
  asked = true;
  const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(watch, &xcb_xfixes_id);
  if (!fixes || !fixes->present) return;
  Own(xcb_xfixes_query_version_reply(watch, xcb_xfixes_query_version(watch, 5, 0), nullptr));
  xcb_xfixes_select_selection_input(
      watch, x.Root(), x.Atom().cmOwner,
      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  xcb_flush(watch);
}

}  // namespace

std::vector<Dock> ShellInputDocks() {
  const Connection* x = Connection::Get();
  if (!x) return {};
  xcb_connection_t* watch = x->Watch() ? x->Watch()->Xcb() : nullptr;
  if (watch && !x->Rootless()) HearCompositor(watch, *x);
  const xcb_window_t overlay = Overlay(*x);
  if (overlay == XCB_WINDOW_NONE) return {};
  if (watch) {
    xcb_shape_select_input(watch, overlay, 1);
    xcb_flush(watch);
  }
  xcb_connection_t* c = x->Xcb();
  const auto shape = Own(xcb_shape_get_rectangles_reply(
      c, xcb_shape_get_rectangles(c, overlay, XCB_SHAPE_SK_INPUT), nullptr));
  const auto root = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, x->Root()), nullptr));
  if (!shape || !root) return {};
  const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(shape.get());
  const int n = xcb_shape_get_rectangles_rectangles_length(shape.get());
  int64_t covered = 0;
  std::vector<Dock> docks;
  for (int i = 0; i < n; ++i) {
    covered += int64_t(r[i].width) * r[i].height;
    docks.push_back({.strut = {},
                     .frame = {r[i].x, r[i].y, r[i].x + r[i].width, r[i].y + r[i].height}});
  }
  if (covered * kChromeShare > int64_t(root->width) * root->height) return {};
  return docks;
}

bool IsShellInputChange(xcb_connection_t* watch, const xcb_generic_event_t& e) {
  auto code = [watch](xcb_extension_t* ext, uint8_t event) {
    const xcb_query_extension_reply_t* r = xcb_get_extension_data(watch, ext);
    return r && r->present ? uint8_t(r->first_event + event) : uint8_t(0);
  };
  static const uint8_t shapeCode = code(&xcb_shape_id, XCB_SHAPE_NOTIFY);
  static const uint8_t ownerCode = code(&xcb_xfixes_id, XCB_XFIXES_SELECTION_NOTIFY);
  const uint8_t kind = e.response_type & 0x7f;
  if (ownerCode != 0 && kind == ownerCode) return true;
  if (shapeCode == 0 || kind != shapeCode) return false;
  const auto& n = reinterpret_cast<const xcb_shape_notify_event_t&>(e);
  return n.shape_kind == XCB_SHAPE_SK_INPUT;
}

}  // namespace plat::qt::x11

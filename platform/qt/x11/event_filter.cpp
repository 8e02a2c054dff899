// Which of the toolkit's events are echoes of our own requests, and the maps it hears of.
#include "platform/qt/x11/event_filter.h"

#include <QByteArray>
#include <QWidget>
#include <xcb/xcb.h>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {
namespace {

bool PastWindowManager(const WindowRecord& r) {
  return r.Widget().windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

}  // namespace

bool EventFilter::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* e = static_cast<const xcb_generic_event_t*>(message);
  const uint8_t kind = e->response_type & 0x7f;
  if (kind == XCB_MAP_NOTIFY) {
    const auto& m = *reinterpret_cast<const xcb_map_notify_event_t*>(e);
    if (m.event == m.window)
      if (WindowRecord* r = x_.Find(m.window)) Mapped(*r);
    return false;
  }
  if (kind == XCB_PROPERTY_NOTIFY) {
    // The state of a sprite past the window manager is only ever written by us (kept out
    // of task lists); the toolkit would read it back after every write.
    const auto& p = *reinterpret_cast<const xcb_property_notify_event_t*>(e);
    const WindowRecord* r = p.atom == x_.Atom().wmState ? x_.Find(p.window) : nullptr;
    return r && PastWindowManager(*r);
  }
  if (kind != XCB_CONFIGURE_NOTIFY) return false;
  // A sprite past the window manager is only moved and restacked by us: the toolkit would
  // answer each echo with up to seven round trips (states, coordinates, frame margins) to
  // learn what we know. It paints, shapes and takes input relative to the window, and its
  // own resizes send the whole box, so a stale idea of the place costs nothing; a size it
  // did not set itself still reaches it. A managed sprite's echoes come from the window
  // manager, which may wait for the toolkit's answer before it draws the window.
  const auto& c = *reinterpret_cast<const xcb_configure_notify_event_t*>(e);
  if (c.event != c.window) return false;
  const WindowRecord* r = x_.Find(c.window);
  return r && PastWindowManager(*r) && r->Widget().width() == c.width &&
         r->Widget().height() == c.height;
}

}  // namespace plat::qt::x11

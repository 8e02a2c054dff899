// Which of the toolkit's events are echoes of our own requests, the maps it hears of, the
// presses one device alone reports, and the marks that end a wait for exposures.
#include "platform/qt/x11/event_filter.h"

#include <QByteArray>
#include <QWidget>
#include <xcb/xcb.h>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/device_press.h"
#include "platform/qt/x11/exposure_wait.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {
namespace {

bool PastWindowManager(const WindowRecord& r) {
  return r.Widget().windowFlags().testFlag(Qt::BypassWindowManagerHint);
}
// Sprites are frameless either way; dialogs are framed.
bool Sprite(const WindowRecord& r) {
  return r.Widget().windowFlags().testFlag(Qt::FramelessWindowHint);
}

}  // namespace

bool EventFilter::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* e = static_cast<const xcb_generic_event_t*>(message);
  const uint8_t kind = e->response_type & 0x7f;
  if (kind == XCB_GE_GENERIC) {
    if (x_.Rootless()) NoteDeviceButton(x_, *e);
    return false;
  }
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
  if (kind == XCB_CLIENT_MESSAGE)
    return HeardExposureMark(x_, *reinterpret_cast<const xcb_client_message_event_t*>(e));
  if (kind != XCB_CONFIGURE_NOTIFY) return false;
  // An echo of our own move of a sprite, whose place the toolkit has been told already
  // (TellToolkitPlace): it would answer it with round trips for coordinates and frame
  // margins. A sprite the server paints is sent none (HearOf); a managed one's place comes
  // in the window manager's synthetic notices, and a notice that places it elsewhere is
  // news the toolkit hears.
  const auto& c = *reinterpret_cast<const xcb_configure_notify_event_t*>(e);
  if (c.event != c.window) return false;
  const WindowRecord* r = x_.Find(c.window);
  if (!r || !Sprite(*r) || !(PastWindowManager(*r) || (e->response_type & 0x80))) return false;
  const QRect known = r->Widget().geometry();
  if (known == QRect(c.x, c.y, c.width, c.height)) return true;
  // A pass moves its sprites before it reads what the server sent, so the echo of a move
  // comes back once the next one has gone out: an older place of ours, just as stale.
  return PastWindowManager(*r) && known.size() == QSize(c.width, c.height) &&
         r->Widget().devicePixelRatioF() == 1.0 && r->sent.Has(c.x, c.y);
}

}  // namespace plat::qt::x11

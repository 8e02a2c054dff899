// Reading and watching the XSETTINGS manager's list.
#include "platform/qt/x11/xsettings.h"

#include <xcb/xfixes.h>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/xcb_reply.h"
#include "platform/qt/x11/xsettings_bytes.h"

namespace plat::qt::x11 {
namespace {

xcb_window_t SettingsOwner(xcb_connection_t* c, const Atoms& a) {
  if (!a.settingsOwner) return XCB_WINDOW_NONE;
  const auto r = Own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a.settingsOwner), nullptr));
  return r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// The manager's window whose list the watch hears; a new one is selected on as it comes.
void HearList(xcb_connection_t* watch, xcb_window_t owner) {
  if (owner == XCB_WINDOW_NONE) return;
  // Event masks are kept per client, so this leaves alone what other connections selected on the
  // manager's window.
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(watch, owner, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(watch);
}

}  // namespace

PublishedSettings ReadPublishedSettings() {
  const Connection* x = Connection::Get();
  if (!x) return {};
  xcb_connection_t* c = x->Xcb();
  const xcb_window_t owner = SettingsOwner(c, x->Atom());
  if (owner == XCB_WINDOW_NONE) return {};
  const auto r = Own(xcb_get_property_reply(
      c, xcb_get_property(c, 0, owner, x->Atom().settingsList, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr));
  // A property that is not set comes back as a reply of format 0, so it ends here too.
  if (!r || r->format != 8) return {};
  const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(r.get()));
  const std::optional<XSettingsScale> s =
      ReadXSettingsScale({bytes, size_t(xcb_get_property_value_length(r.get()))});
  if (!s) return {};
  // Each value is checked by itself, and a refused one keeps its default. Xft/DPI counts in
  // 1024ths of a dot per inch: 98304 gives 96.
  PublishedSettings out;
  // The same bounds as the resources' Xft.dpi; a manager publishes -1 for "unset".
  if (s->xftDpi && *s->xftDpi >= 24 * 1024 && *s->xftDpi <= 960 * 1024) out.dpi = *s->xftDpi / 1024.0;
  if (s->windowScale && *s->windowScale > 0 && *s->windowScale <= 16) out.windowScale = *s->windowScale;
  return out;
}

// A manager that takes the selection between the two steps is told of by a notice; looking up the
// owner first could miss it. Without XFixes only the present owner's list is heard, not a
// successor.
void WatchSettings(xcb_connection_t* watch, xcb_window_t root, const Atoms& atoms) {
  const xcb_query_extension_reply_t* fixes = watch ? xcb_get_extension_data(watch, &xcb_xfixes_id) : nullptr;
  if (!watch || !atoms.settingsOwner) return;
  if (fixes && fixes->present) {
    // XFixes wants its version agreed before its other requests; the reply itself is not used.
    Own(xcb_xfixes_query_version_reply(watch, xcb_xfixes_query_version(watch, 5, 0), nullptr));
    xcb_xfixes_select_selection_input(watch, root, atoms.settingsOwner,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  }
  // With no owner HearList returns before its flush, but waiting for the owner's reply has already
  // sent the request above.
  HearList(watch, SettingsOwner(watch, atoms));  // after asking for the owner's changes
}

bool IsSettingsChange(xcb_connection_t* watch, const xcb_generic_event_t& e) {
  const Connection* x = Connection::Get();
  if (!x || !x->Atom().settingsOwner) return false;
  // The top bit only marks events sent by another client.
  const uint8_t kind = e.response_type & 0x7f;
  if (kind == XCB_PROPERTY_NOTIFY)
    return reinterpret_cast<const xcb_property_notify_event_t&>(e).atom == x->Atom().settingsList;
  const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(watch, &xcb_xfixes_id);
  if (!fixes || !fixes->present || kind != fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) return false;
  const auto& n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(e);
  // The same connection also hears the window manager's selection change hands.
  if (n.selection != x->Atom().settingsOwner) return false;
  // Asking has an effect: the watch moves to the new owner here. When the old one just went away
  // the owner is none, nothing is selected, and the answer is still true, since the settings are
  // gone.
  HearList(watch, n.owner);
  return true;
}

}  // namespace plat::qt::x11

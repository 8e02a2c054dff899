// Enlightenment lists override-redirect windows in its client list, so a taskbar there
// shows the toolkit's menu (a plain window's type, no states) as a program of its own.
#include "platform/qt/x11/popup_menu.h"

#include "platform/qt/x11/connection.h"

namespace plat::qt::x11 {

void MarkPopupMenu(uint32_t window) {
  const Connection* x = Connection::Get();
  if (!x || !window) return;
  const Atoms& a = x->Atom();
  const xcb_atom_t states[] = {a.skipTaskbar, a.skipPager};
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, window, a.wmState, XCB_ATOM_ATOM, 32, 2,
                      states);
}

}  // namespace plat::qt::x11

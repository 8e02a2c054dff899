// Interning atoms in one round trip, and the set the program's X code uses.
#include "platform/qt/x11/atoms.h"

#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {

// Queues a request for each name and keeps the cookies, then collects the replies in the same
// order, so that a result is matched to its name by position alone. The atom set is built on this
// by index, which makes the order of the names part of the contract.
std::vector<xcb_atom_t> InternAll(xcb_connection_t* c, std::initializer_list<std::string> names) {
  std::vector<xcb_intern_atom_cookie_t> cookies;
  // The 0 is only_if_exists: the server creates a name it does not know yet, so an atom here does
  // not prove that any other program uses it.
  for (const std::string& n : names) cookies.push_back(xcb_intern_atom(c, 0, uint16_t(n.size()), n.c_str()));
  std::vector<xcb_atom_t> atoms;
  for (const xcb_intern_atom_cookie_t& cookie : cookies) {
    const auto reply = Own(xcb_intern_atom_reply(c, cookie, nullptr));
    // A missing reply still takes its slot; skipping it would shift each later atom onto the wrong
    // name.
    atoms.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
  }
  return atoms;
}

Atoms Atoms::Of(xcb_connection_t* c) {
  const std::vector<xcb_atom_t> a = InternAll(
      c, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
          "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_WINDOW_TYPE",
          "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY",
          "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_CLIENT_LIST_STACKING", "_NET_WORKAREA",
          "_NET_WM_CM_S0", "_COMPTON_SHADOW", "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
          "_NET_RESTACK_WINDOW", "WM_STATE", "_MOTIF_WM_HINTS", "_NET_CURRENT_DESKTOP",
          "_NET_WM_STRUT", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STATE_STICKY", "_NET_WM_DESKTOP",
          "_TARO_EXPOSURES_READ", "WM_S0", "_XSETTINGS_S0", "_XSETTINGS_SETTINGS", "_NET_WM_NAME"});
  // Filled by position, and the members share one type, so the compiler cannot catch a swap: a[0],
  // _NET_WM_STATE, becomes wmState, while a[17], WM_STATE, becomes icccmState. A new atom needs
  // the same place in the names, here and in the struct.
  return {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
          a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19],
          a[20], a[21], a[22], a[23], a[24], a[25], a[26], a[27], a[28]};
}

}  // namespace plat::qt::x11

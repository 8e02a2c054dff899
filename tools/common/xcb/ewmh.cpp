// Reads of the desktop conventions' properties.
#include "tools/common/xcb/ewmh.h"

#include <cctype>

#include "tools/common/xcb/properties.h"

namespace xh {

// Turns window manager and client properties into plain values, with the atoms coming from the
// connection's cache and the reads from the property helpers. A missing property shows as an empty
// list, an empty string or nullopt. WindowsOfPid() is the batched case: it walks the whole tree
// and asks all windows for their process before it reads an answer.
std::vector<xcb_window_t> ClientList(Connection& x) {
  return Values32(x, x.Root(), x.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096);
}

std::optional<Box> WorkArea(Connection& x) {
  const std::vector<uint32_t> a = Values32(x, x.Root(), x.Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
  if (a.size() < 4) return std::nullopt;
  return Box{int(a[0]), int(a[1]), int(a[2]), int(a[3])};
}

std::vector<xcb_atom_t> NetState(Connection& x, xcb_window_t w) {
  return Values32(x, w, x.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
}

std::vector<xcb_atom_t> WindowTypes(Connection& x, xcb_window_t w) {
  return Values32(x, w, x.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
}

bool HasWmState(Connection& x, xcb_window_t w) {
  const xcb_atom_t state = x.Atom("WM_STATE");
  // The property's type is the WM_STATE atom itself, hence the same atom twice; any bytes at all
  // mean it is set.
  return !Text(x, w, state, state).empty();
}

std::optional<uint32_t> Pid(Connection& x, xcb_window_t w) {
  return Cardinal(x, w, x.Atom("_NET_WM_PID"));
}

std::string Title(Connection& x, xcb_window_t w) {
  std::string t = Utf8(x, w, "_NET_WM_NAME");
  if (t.empty()) t = Text(x, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
  return t;
}

std::vector<xcb_window_t> WindowsOfPid(Connection& x, uint32_t pid) {
  const std::vector<xcb_window_t> all = AllWindows(x);
  const xcb_atom_t atom = x.Atom("_NET_WM_PID");
  std::vector<xcb_get_property_cookie_t> cookies;
  for (xcb_window_t w : all) cookies.push_back(AskProperty(x, w, atom, XCB_ATOM_CARDINAL, 1));
  std::vector<xcb_window_t> mine;
  for (size_t i = 0; i < all.size(); ++i) {
    const std::vector<uint32_t> v = Values32(TakeProperty(x, cookies[i]));
    // A window that vanished or names no process gives an empty list and is passed over.
    if (v.size() == 1 && v[0] == pid) mine.push_back(all[i]);
  }
  return mine;
}

std::string ShortName(const std::string& atomName, const std::string& marker) {
  const size_t at = atomName.rfind(marker);
  // "_NET_WM_STATE_ABOVE" with "_STATE_": found at 7, plus 7 for the marker, leaves "ABOVE" from
  // 14.
  std::string s = at == std::string::npos ? atomName : atomName.substr(at + marker.size());
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace xh

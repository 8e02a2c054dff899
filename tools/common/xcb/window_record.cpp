// Reading window records: places first, then every window's properties in one batch.
#include "tools/common/xcb/window_record.h"

#include <algorithm>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/properties.h"

namespace xh {

// Builds a record per window from its place and its properties, with type and state atoms turned
// into short lower-case names, which HasType() and HasState() look up by exact match. Records()
// does the work in two batches, places and then properties; Record() and ListWindowsOf() only
// choose the windows. Windows gone by the first batch are left out, so the result can be shorter
// than the list asked for.
bool WindowRecord::HasType(std::string_view t) const {
  return std::find(types.begin(), types.end(), t) != types.end();
}

bool WindowRecord::HasState(std::string_view s) const {
  return std::find(states.begin(), states.end(), s) != states.end();
}

namespace {

std::vector<std::string> Names(Connection& x, const std::vector<uint32_t>& atoms,
                               const char* marker) {
  std::vector<std::string> out;
  // Atoms whose name cannot be had are dropped, so there may be fewer names than atoms.
  for (uint32_t a : atoms)
    if (const std::string name = x.AtomName(a); !name.empty()) out.push_back(ShortName(name, marker));
  return out;
}

}  // namespace

std::vector<WindowRecord> Records(Connection& x, const std::vector<xcb_window_t>& ws) {
  // Interns the five together; the Atom() calls below then find them in the cache instead of
  // making a round trip each.
  x.Preload({"_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"});
  const xcb_atom_t pid = x.Atom("_NET_WM_PID"), name = x.Atom("_NET_WM_NAME"),
                   utf8 = x.Atom("UTF8_STRING"), type = x.Atom("_NET_WM_WINDOW_TYPE"),
                   state = x.Atom("_NET_WM_STATE");
  std::vector<WindowRecord> out;
  struct Asked {
    xcb_get_property_cookie_t pid, name, wmName, type, state, cls;
  };
  std::vector<Asked> asked;
  for (const std::optional<Place>& p : Places(x, ws)) {
    if (!p) continue;
    WindowRecord r;
    r.id = p->id;
    r.box = p->box;
    r.mapped = p->viewable;
    r.overrideRedirect = p->overrideRedirect;
    out.push_back(r);
    // Pushed in step with `out`, so asked[i] holds the requests for out[i] even where windows were
    // skipped.
    asked.push_back({AskProperty(x, r.id, pid, XCB_ATOM_CARDINAL, 1),
                     AskProperty(x, r.id, name, utf8),
                     AskProperty(x, r.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING),
                     AskProperty(x, r.id, type, XCB_ATOM_ATOM, 64),
                     AskProperty(x, r.id, state, XCB_ATOM_ATOM, 64),
                     AskProperty(x, r.id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING)});
  }
  for (size_t i = 0; i < out.size(); ++i) {
    WindowRecord& r = out[i];
    // A window that goes away after its place was read keeps its record, with pid 0 and empty
    // texts and lists.
    const std::vector<uint32_t> p = Values32(TakeProperty(x, asked[i].pid));
    r.pid = p.empty() ? 0 : p[0];
    r.title = Bytes(TakeProperty(x, asked[i].name));
    // Taken even when the first title will do, so that no reply is left waiting in the connection.
    const std::string wmName = Bytes(TakeProperty(x, asked[i].wmName));
    if (r.title.empty()) r.title = wmName;
    r.types = Names(x, Values32(TakeProperty(x, asked[i].type)), "_TYPE_");
    r.states = Names(x, Values32(TakeProperty(x, asked[i].state)), "_STATE_");
    // WM_CLASS: the instance and the class, each ended by a NUL.
    const std::string cls = Bytes(TakeProperty(x, asked[i].cls));
    const size_t nul = cls.find('\0');
    r.instance = cls.substr(0, nul);
    // For "demo\0Demo\0" the first NUL is at 4: the instance is "demo", and the class runs from 5
    // to the next NUL, "Demo". With nothing after the first NUL the class is empty.
    if (nul != std::string::npos) r.className = std::string(cls.c_str() + nul + 1);
  }
  return out;
}

std::optional<WindowRecord> Record(Connection& x, xcb_window_t w) {
  std::vector<WindowRecord> r = Records(x, {w});
  if (r.empty()) return std::nullopt;
  return r[0];
}

std::vector<WindowRecord> ListWindowsOf(Connection& x, uint32_t pid) {
  return Records(x, WindowsOfPid(x, pid));
}

}  // namespace xh

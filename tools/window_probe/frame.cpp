// Reading a window's frame hints and the window manager's allowed actions.
#include "tools/window_probe/frame.h"

#include <cctype>
#include <cstdio>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/properties.h"
#include "tools/common/xcb/tree.h"

namespace probe {

namespace {
// Gathers a window's properties into one FrameReport and judges from them whether its frame is
// that of a fixed dialog. ReadFrame assumes that it is, and each property in turn may only
// withdraw that: allowed actions, Motif hints, size hints and types. Text() prints the values
// behind the verdict, with "-" for an empty list.
std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ",") + w;
  return out;
}
}  // namespace

std::string FrameReport::Text() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "actions=%s motif=0x%x/0x%x size=%dx%d min=%dx%d max=%dx%d type=%s owner=0x%x",
                actions.empty() ? "-" : Joined(actions).c_str(), functions, decorations, w, h,
                minW, minH, maxW, maxH, type.empty() ? "-" : type.c_str(), owner);
  return buf;
}

std::optional<FrameReport> ReadFrame(Session& s, xcb_window_t w) {
  xh::Connection& x = s.X();
  const auto g = xh::Geometry(x, w);
  if (!g) return std::nullopt;
  FrameReport f;
  f.w = g->w, f.h = g->h;
  bool fixed = true;
  for (uint32_t a : xh::Values32(x, w, x.Atom("_NET_WM_ALLOWED_ACTIONS"))) {
    std::string n = x.AtomName(a);
    // 15 is the length of the prefix: "_NET_WM_ACTION_MAXIMIZE_HORZ" becomes "MAXIMIZE_HORZ",
    // which the prefix test below catches along with the vertical one.
    if (n.rfind("_NET_WM_ACTION_", 0) == 0) n.erase(0, 15);
    if (n == "RESIZE" || n.rfind("MAXIMIZE", 0) == 0) fixed = false;
    if (n == "MINIMIZE") f.ownMinimize = true;
    f.actions.push_back(n);
  }
  // Motif: flags, functions, decorations.
  const std::vector<uint32_t> motif = xh::Values32(x, w, x.Atom("_MOTIF_WM_HINTS"));
  if (motif.size() >= 3) {
    // A field counts only if its flag is set; otherwise the default 1, meaning everything, stays
    // and rules out a fixed frame.
    if (motif[0] & 1) f.functions = motif[1];
    if (motif[0] & 2) f.decorations = motif[2];
  }
  const uint32_t kResize = 2, kMinimize = 8, kMaximize = 16;
  // Functions 0x24 (move and close) pass; the default 0x1 does not.
  if ((f.functions & 1) || (f.functions & (kResize | kMinimize | kMaximize))) fixed = false;
  if ((f.decorations & 1) || (f.decorations & (4 | 32 | 64))) fixed = false;  // handles, buttons
  // WM_NORMAL_HINTS: flags, x, y, w, h, min w, min h, max w, max h, ...
  const std::vector<uint32_t> n = xh::Values32(x, w, XCB_ATOM_WM_NORMAL_HINTS);
  // Both the minimum and maximum flags are needed; otherwise the limits stay 0 and fail the
  // comparison with the real size.
  if (n.size() >= 9 && (n[0] & 16) && (n[0] & 32))
    f.minW = int(n[5]), f.minH = int(n[6]), f.maxW = int(n[7]), f.maxH = int(n[8]);
  if (f.minW != f.w || f.maxW != f.w || f.minH != f.h || f.maxH != f.h) fixed = false;
  for (uint32_t t : xh::WindowTypes(x, w)) {
    const std::string name = x.AtomName(t);
    const size_t at = name.rfind('_');
    // "_NET_WM_WINDOW_TYPE_DIALOG" becomes "dialog".
    std::string word = at == std::string::npos ? name : name.substr(at + 1);
    for (char& ch : word) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    f.type += (f.type.empty() ? "" : ",") + word;
  }
  // The added commas make the search match whole words, at either end of the list too.
  if (("," + f.type + ",").find(",dialog,") == std::string::npos) fixed = false;
  const std::vector<uint32_t> owner = xh::Values32(x, w, XCB_ATOM_WM_TRANSIENT_FOR);
  f.owner = owner.empty() ? 0u : owner[0];
  f.fixed = fixed;
  return f;
}

}  // namespace probe

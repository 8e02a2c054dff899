// Reading the stacking order and judging the sprites' place in it.
#include "tools/window_probe/stacking.h"

#include <cstdio>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/shape.h"
#include "tools/window_probe/windows.h"

namespace probe {

namespace {

// Lists the root's children from bottom to top and judges by their indexes whether the sprites
// stand where they should. Stack builds the list, using ClientIn to find the window inside a frame
// that carries the title, type and process id. IsSprite and IsDock sort the levels, and
// CheckStacking compares each sprite with the other levels. Stack asks the server for many things
// one after another, so a window may vanish midway; the defaults of Level then stand in for what
// could not be read.
xcb_window_t ClientIn(Session& s, xcb_window_t w, int depth) {
  if (xh::HasWmState(s.X(), w) || xh::Pid(s.X(), w).value_or(0)) return w;
  if (depth == 0) return 0;
  // Goes depth first, so the first child whose subtree holds a client wins, even if a later one
  // has it nearer the top.
  for (xcb_window_t k : xh::Children(s.X(), w))
    if (xcb_window_t c = ClientIn(s, k, depth - 1)) return c;
  return 0;
}

// An input shape that cannot be read counts as not empty, so the window is still taken to receive
// input.
bool EmptyInput(Session& s, xcb_window_t w) {
  const auto r = xh::ShapeRects(s.X(), w, XCB_SHAPE_SK_INPUT);
  return r && r->empty();
}

bool Has(const std::string& type, const char* word) {
  return type.find(word) != std::string::npos;
}

std::string Describe(const Level& l) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "0x%x%s %dx%d+%d+%d type %s", l.top,
                l.overrideRedirect ? " (override-redirect)" : "", l.box.w, l.box.h, l.box.x,
                l.box.y, l.type.c_str());
  std::string text = buf;
  // Appended outside the buffer, so a long title is not cut at its 159 characters.
  if (!l.title.empty()) text += " \"" + l.title + "\"";
  return text;
}

}  // namespace

std::vector<Level> Stack(Session& s) {
  std::vector<Level> out;
  const std::vector<xcb_window_t> tops = xh::Children(s.X(), s.X().Root());
  const auto places = xh::Places(s.X(), tops);
  for (size_t i = 0; i < tops.size(); ++i) {
    Level l;
    l.top = tops[i];
    // A child without a place stays unviewable with an empty box, yet keeps its slot, so the
    // indexes still match the stacking order.
    if (places[i]) {
      l.viewable = places[i]->viewable;
      l.box = places[i]->box;
    }
    auto a = xh::Attributes(s.X(), l.top);
    l.overrideRedirect = a && a->override_redirect;
    // Unmapped children skip these lookups and keep process id 0 and type "-".
    if (l.viewable) {
      l.takesInput = !EmptyInput(s, l.top);
      l.client = ClientIn(s, l.top, 3);
      // With no client found down to three levels below, the root child describes itself.
      if (!l.client) l.client = l.top;
      l.title = TitleOf(s, l.client);
      l.type = TypeOf(s, l.client);
      l.pid = xh::Pid(s.X(), l.client).value_or(0);
    }
    out.push_back(l);
  }
  return out;
}

std::string TreeLine(const Level& l) {
  char head[160];
  std::snprintf(head, sizeof head, "0x%x %s %s %d %d %d %d %u ", l.top,
                l.viewable ? "viewable" : "unmapped", l.overrideRedirect ? "or" : "-", l.box.x,
                l.box.y, l.box.w, l.box.h, l.pid);
  return head + l.type + " " + l.title;
}

bool NotSprite(const std::string& type, const std::string& title) {
  return Has(type, "menu") || Has(type, "dialog") || title == "バージョン情報";
}

bool IsSprite(const Level& l, uint32_t pid) {
  return l.viewable && l.pid == pid && !NotSprite(l.type, l.title);
}

bool IsDock(Session& s, const Level& l) {
  if (Has(l.type, "dock")) return true;
  const auto area = xh::WorkArea(s.X());
  // Without a known work area, position decides nothing; windows under 8 pixels either way are not
  // taken for docks by position.
  if (!area || l.box.w < 8 || l.box.h < 8) return false;
  const xh::Box& b = l.box;
  // Touching the border is enough: with a work area from y 0 and 1040 high, a bar at y 1040 is a
  // dock, one at 1039 is not by this test.
  return b.y >= area->y + area->h || b.y + b.h <= area->y || b.x >= area->x + area->w ||
         b.x + b.w <= area->x;
}

xcb_window_t TopSprite(Session& s, uint32_t pid) {
  const std::vector<Level> st = Stack(s);
  // The list is bottom first, so walking it backwards meets the highest sprite first. CheckRaise
  // uses the result as a sibling to stack against, which must be a root child, not the client
  // inside.
  for (auto it = st.rbegin(); it != st.rend(); ++it)
    if (IsSprite(*it, pid)) return it->top;
  return 0;
}

std::string StackingVerdict::Text() const {
  if (!sprites) return "no sprite shown";
  if (!complaints.empty()) {
    std::string bad;
    for (const std::string& c : complaints) bad += (bad.empty() ? "" : "; ") + c;
    return bad;
  }
  char buf[120];
  std::snprintf(buf, sizeof buf, "%d sprites at levels %d-%d of %zu, xterm at %d", sprites,
                lowest, highest, levels, xtermAt);
  return buf;
}

StackingVerdict CheckStacking(Session& s, uint32_t pid, xcb_window_t xterm) {
  const std::vector<Level> st = Stack(s);
  const xcb_window_t frame = xh::TopLevelOf(s.X(), xterm);
  StackingVerdict v;
  v.levels = st.size();
  for (int i = 0; i < int(st.size()); ++i) {
    if (st[i].top == frame) v.xtermAt = i;
    if (IsSprite(st[i], pid)) {
      ++v.sprites;
      if (v.lowest < 0) v.lowest = i;
      v.highest = i;
    }
  }
  if (!v.sprites) return v;
  size_t length = 0;  // of the complaints joined: the first few are enough to go on
  auto complain = [&](const std::string& text) {
    // Tested before adding, so the last complaint kept may carry the total past 600. The 2 below
    // is the "; " that Text() puts between them.
    if (length >= 600) return;
    length += (v.complaints.empty() ? 0 : 2) + text.size();
    v.complaints.push_back(text);
  };
  for (int i = 0; i < int(st.size()); ++i) {
    if (!IsSprite(st[i], pid)) continue;
    // xtermAt stays -1 when the frame is not among the root's children, and this check is then
    // skipped.
    if (v.xtermAt >= 0 && i < v.xtermAt) complain(Describe(st[i]) + " below the xterm");
    for (int j = 0; j < int(st.size()); ++j) {
      const Level& o = st[j];
      if (!o.viewable || o.pid == pid || o.top == frame) continue;
      // For a sprite at 5, a dock at 4 with the xterm at 2 is a complaint; a dock at 2 with the
      // xterm at 4 is not. A dock above the sprite is where it belongs, so the last case leaves
      // docks out.
      const bool dock = IsDock(s, o);
      // A dock the window manager lets ordinary windows cover (a tiling manager's bar,
      // under the xterm) keeps nothing under it: sprites stand above it, cut to the work area.
      if (dock && j < i && !(v.xtermAt > j))
        complain(Describe(st[i]) + " above the dock " + Describe(o));
      else if (Has(o.type, "desktop") && j > i)
        complain(Describe(st[i]) + " below the desktop " + Describe(o));
      else if (j > i && !dock && o.takesInput && st[i].box.Overlaps(o.box))
        complain(Describe(st[i]) + " under " + Describe(o));
    }
  }
  return v;
}

}  // namespace probe

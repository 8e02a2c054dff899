// Reading and printing a process's windows.
#include "tools/window_probe/windows.h"

#include <algorithm>
#include <cstdio>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/shape.h"

namespace probe {

// Turns a process's windows into printable records: List finds them and their places, Describe
// adds shape and names to each place, and Line formats the result. TypeOf and TitleOf read a
// single window directly, for callers that have no place for it. Nothing is cached, so the parts
// of one record come from separate reads.
std::string TypeText(const std::vector<std::string>& types) {
  std::string joined;
  for (const std::string& t : types) joined += (joined.empty() ? "" : ",") + t;
  return joined.empty() ? "-" : joined;
}

std::string TypeOf(Session& s, xcb_window_t w) {
  std::vector<std::string> names;
  for (xcb_atom_t a : xh::WindowTypes(s.X(), w)) {
    const std::string name = s.X().AtomName(a);
    if (!name.empty()) names.push_back(xh::ShortName(name, "_TYPE_"));
  }
  return TypeText(names);
}

std::string TitleOf(Session& s, xcb_window_t w) {
  std::string t = xh::Title(s.X(), w);
  std::replace(t.begin(), t.end(), '\n', ' ');
  return t;
}

Listed Describe(Session& s, const xh::Place& place) {
  Listed l;
  l.record.id = place.id;
  l.record.box = place.box;
  l.record.mapped = place.viewable;
  l.record.overrideRedirect = place.overrideRedirect;
  // Without shape rectangles, both pixels and rects stay 0.
  if (auto rects = xh::ShapeRects(s.X(), place.id)) {
    l.rects = int(rects->size());
    l.pixels = xh::AreaInside(*rects, place.box.w, place.box.h);
  }
  // Only the names, states and pid come from this read; position and map state stay those of
  // `place`. If it fails, the line still prints, with "-" as type and an empty title.
  if (auto r = xh::Record(s.X(), place.id)) {
    l.record.types = r->types;
    l.record.states = r->states;
    l.record.title = r->title;
    l.record.instance = r->instance;
    l.record.className = r->className;
    l.record.pid = r->pid;
  }
  return l;
}

std::string Line(const Listed& w) {
  const xh::WindowRecord& r = w.record;
  std::string title = r.title;
  std::replace(title.begin(), title.end(), '\n', ' ');
  char head[160];
  // Only the numeric fields go through the fixed buffer; types and title are appended as strings,
  // so their length is not limited by it.
  std::snprintf(head, sizeof head, "0x%x %s %d %d %d %d %ld %d ", r.id,
                r.mapped ? "viewable" : "unmapped", r.box.x, r.box.y, r.box.w, r.box.h, w.pixels,
                w.rects);
  return head + TypeText(r.types) + " " + title;
}

std::vector<Listed> List(Session& s, uint32_t pid) {
  std::vector<Listed> out;
  // Entries without a place are skipped, so the list may be shorter than the window list.
  for (const auto& place : xh::Places(s.X(), xh::WindowsOfPid(s.X(), pid)))
    if (place) out.push_back(Describe(s, *place));
  return out;
}

}  // namespace probe

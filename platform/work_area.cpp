#include "platform/work_area.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace plat {
namespace {

constexpr int32_t kUnbounded = 1 << 24;

enum Side { kLeft, kTop, kRight, kBottom };

// The strips a strut reserves, one a side, on the whole screen. A stretch of 0 to 0 is
// the older strut's, which names none: the whole edge.
std::array<std::optional<Rect>, 4> Strips(const Strut& s, const Rect& root) {
  auto span = [](int32_t start, int32_t end, int32_t from, int32_t to) {
    return start == 0 && end == 0 ? std::pair{from, to} : std::pair{start, end + 1};
  };
  std::array<std::optional<Rect>, 4> out;
  if (s.left > 0) {
    const auto [y0, y1] = span(s.leftStartY, s.leftEndY, root.top, root.bottom);
    out[kLeft] = Rect{root.left, y0, root.left + s.left, y1};
  }
  if (s.top > 0) {
    const auto [x0, x1] = span(s.topStartX, s.topEndX, root.left, root.right);
    out[kTop] = Rect{x0, root.top, x1, root.top + s.top};
  }
  if (s.right > 0) {
    const auto [y0, y1] = span(s.rightStartY, s.rightEndY, root.top, root.bottom);
    out[kRight] = Rect{root.right - s.right, y0, root.right, y1};
  }
  if (s.bottom > 0) {
    const auto [x0, x1] = span(s.bottomStartX, s.bottomEndX, root.left, root.right);
    out[kBottom] = Rect{x0, root.bottom - s.bottom, x1, root.bottom};
  }
  return out;
}

bool Meet(const Rect& a, const Rect& b) { return !Empty(Intersect(a, b)); }

bool Reserves(const Strut& s) { return s.left > 0 || s.top > 0 || s.right > 0 || s.bottom > 0; }

// A shown dock that reserves nothing (one that hides by itself when a window comes near)
// still covers what lies under it: along the edge of the monitor it stands on, it is a
// taskbar of its own thickness, and the floor follows it as it slides away. A dock that
// touches no edge of the monitor reserves nothing.
std::array<std::optional<Rect>, 4> FrameStrips(const Rect& f, const Rect& m) {
  std::array<std::optional<Rect>, 4> out;
  if (Empty(f) || !Meet(f, m)) return out;
  if (f.right - f.left >= f.bottom - f.top) {
    if (f.bottom >= m.bottom) out[kBottom] = Rect{f.left, f.top, f.right, m.bottom};
    else if (f.top <= m.top) out[kTop] = Rect{f.left, m.top, f.right, f.bottom};
  } else {
    if (f.left <= m.left) out[kLeft] = Rect{m.left, f.top, f.right, f.bottom};
    else if (f.right >= m.right) out[kRight] = Rect{f.left, f.top, m.right, f.bottom};
  }
  return out;
}

// The edge of `r` on that side, and which of two such edges lies further in.
int32_t EdgeOf(const Rect& r, Side side) {
  switch (side) {
    case kLeft: return r.left;
    case kTop: return r.top;
    case kRight: return r.right;
    case kBottom: return r.bottom;
  }
  return 0;
}
int32_t& EdgeOf(Rect& r, Side side) {
  switch (side) {
    case kLeft: return r.left;
    case kTop: return r.top;
    case kRight: return r.right;
    case kBottom: break;
  }
  return r.bottom;
}
bool Deeper(Side side, int32_t edge, int32_t than) {
  return side == kLeft || side == kTop ? edge > than : edge < than;
}
// The edge a strip leaves to the work area on its side.
int32_t InnerEdge(const Rect& strip, Side side) {
  return EdgeOf(strip, Side((side + 2) % 4));
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return Empty(r) ? Rect{a.left, a.top, a.left, a.top} : r;
}

GameArea GameAreaOf(const DesktopFacts& f) {
  const Rect& p = f.primary;
  Rect work = p;
  // Where a dock that lies on another monitor reserves up to, side by side: the published
  // work area, one rectangle over every monitor, carries those edges too.
  std::array<std::vector<int32_t>, 4> elsewhere;
  for (const Dock& d : f.docks) {
    const auto strips = Reserves(d.strut) ? Strips(d.strut, f.root) : FrameStrips(d.frame, p);
    const bool onPrimary = Empty(d.frame) || Meet(d.frame, p);
    for (int side = kLeft; side <= kBottom; ++side) {
      if (!strips[side]) continue;
      const int32_t inner = InnerEdge(*strips[side], Side(side));
      if (onPrimary && Meet(*strips[side], p)) {
        if (Deeper(Side(side), inner, EdgeOf(work, Side(side)))) EdgeOf(work, Side(side)) = inner;
      } else {
        elsewhere[side].push_back(inner);
      }
    }
  }
  if (f.workArea && Meet(*f.workArea, p)) {
    const Rect w = Intersect(*f.workArea, p);
    for (int side = kLeft; side <= kBottom; ++side) {
      const int32_t edge = EdgeOf(w, Side(side));
      const auto& other = elsewhere[side];
      if (Deeper(Side(side), edge, EdgeOf(work, Side(side))) &&
          std::find(other.begin(), other.end(), edge) == other.end())
        EdgeOf(work, Side(side)) = edge;
    }
  }
  if (Empty(work)) work = p;  // reservations that leave nothing are not believed

  Rect clip = work;
  if (clip.left <= f.root.left) clip.left = -kUnbounded;
  if (clip.top <= f.root.top) clip.top = -kUnbounded;
  if (clip.right >= f.root.right) clip.right = kUnbounded;
  if (clip.bottom >= f.root.bottom) clip.bottom = kUnbounded;
  auto relative = [&p](Rect r) {
    auto shift = [](int32_t v, int32_t by) {
      return v == kUnbounded || v == -kUnbounded ? v : v - by;
    };
    return Rect{shift(r.left, p.left), shift(r.top, p.top), shift(r.right, p.left),
                shift(r.bottom, p.top)};
  };
  return {.monitor = p, .work = relative(work), .clip = relative(clip), .sizeToClip = f.outlineLate};
}

namespace {

struct Cache {
  bool made = false;
  DesktopFacts facts;
  GameArea area;
  uint64_t revision = 0;
};
Cache g_cache;

}  // namespace

// Read at every move: the facts are compared, and copied only when they changed.
const GameArea& CurrentGameArea() {
  const DesktopFacts& f = backend().Desktop();
  if (!g_cache.made || !(f == g_cache.facts)) {
    g_cache.made = true;
    g_cache.facts = f;
    const GameArea area = GameAreaOf(f);
    if (!(area == g_cache.area)) ++g_cache.revision;
    g_cache.area = area;
  }
  return g_cache.area;
}

uint64_t GameAreaRevision() {
  CurrentGameArea();
  return g_cache.revision;
}

}  // namespace plat

// The mirror of the root's stacking order: how each event of the root's substructure moves
// it, and the band, cover and reveal rules read from it.
#include "platform/qt/x11/stacking_order.h"

#include <algorithm>
#include <utility>

namespace plat::qt::x11::stacking {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// `pieces` less `cut`: each piece that overlaps it leaves up to four bands around it.
std::vector<Rect> Less(const std::vector<Rect>& pieces, const Rect& cut) {
  std::vector<Rect> out;
  for (const Rect& p : pieces) {
    if (!Overlap(p, cut)) {
      out.push_back(p);
      continue;
    }
    const int top = std::max(p.y, cut.y), bottom = std::min(p.y + p.h, cut.y + cut.h);
    if (p.y < top) out.push_back({p.x, p.y, p.w, top - p.y});
    if (bottom < p.y + p.h) out.push_back({p.x, bottom, p.w, p.y + p.h - bottom});
    if (p.x < cut.x) out.push_back({p.x, top, cut.x - p.x, bottom - top});
    if (const int right = cut.x + cut.w; right < p.x + p.w)
      out.push_back({right, top, p.x + p.w - right, bottom - top});
  }
  return out;
}

}  // namespace

Order::Order(uint32_t root, int screenWidth, int screenHeight, Inputs inputs)
    : root_(root), screenWidth_(screenWidth), screenHeight_(screenHeight),
      inputs_(std::move(inputs)) {}

void Order::Reset(std::vector<Child> children) { children_ = std::move(children); }

void Order::Watch(std::function<bool(uint32_t)> ours, std::function<bool(uint32_t)> sprite) {
  inputs_.ours = std::move(ours);
  inputs_.sprite = std::move(sprite);
}

size_t Order::IndexOf(uint32_t window) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].id == window) return i;
  return children_.size();
}

void Order::Erase(uint32_t window) {
  if (const size_t at = IndexOf(window); at < children_.size())
    children_.erase(children_.begin() + long(at));
}

// Takes `c` out of the order and puts it back directly above `sibling` (0: at the bottom),
// or at the top when `top`. A sibling the mirror does not know puts it on top.
void Order::Place(Child c, uint32_t sibling, bool top) {
  Erase(c.id);
  size_t to = top ? children_.size() : 0;
  if (!top && sibling) to = std::min(IndexOf(sibling) + 1, children_.size());
  children_.insert(children_.begin() + long(to), c);
}

void Order::BandCheckSoon() {
  ++epoch_;
  bandCheckDue_ = bool(inputs_.sprite);
}

void Order::KeptAboveChanged() {
  keptAboveKnown_ = false;
  BandCheckSoon();
}

Heard Order::Follow(const StackEvent& e) {
  Heard heard;
  uint32_t window = 0;
  const bool counts = std::visit(
      [&](const auto& event) {
        window = event.window;
        return Apply(event, heard);
      },
      e);
  // Our own windows move as we ask; only another program's can push a sprite out of place.
  if (counts && !Ours(window)) {
    BandCheckSoon();
    heard.othersChanged = true;
  }
  return heard;
}

bool Order::Apply(const Created& e, Heard&) {
  Place({e.window, e.x, e.y, e.width + 2 * e.border, e.height + 2 * e.border, false}, 0, true);
  return true;
}

bool Order::Apply(const Destroyed& e, Heard&) {
  Erase(e.window);
  keptAbove_.erase(e.window);
  return false;
}

bool Order::Apply(const Mapped& e, Heard& heard) {
  if (const size_t at = IndexOf(e.window); at < children_.size()) children_[at].viewable = true;
  if (Ours(e.window)) {
    heard.oursMapped = e.window;
  } else {  // maybe a new panel
    keptAboveKnown_ = false;
    heard.keptAboveStale = true;
  }
  return true;
}

bool Order::Apply(const Unmapped& e, Heard&) {
  if (const size_t at = IndexOf(e.window); at < children_.size()) children_[at].viewable = false;
  return false;  // uncovers only
}

bool Order::Apply(const Reparented& e, Heard& heard) {
  if (e.parent != root_) {  // into a frame: no longer a child of the root
    Erase(e.window);
    return false;
  }
  const OuterSize size = inputs_.outerSize ? inputs_.outerSize(e.window) : OuterSize{};
  Place({e.window, e.x, e.y, size.w, size.h, false}, 0, true);
  keptAboveKnown_ = false;
  heard.keptAboveStale = true;
  return true;
}

bool Order::Apply(const Configured& e, Heard&) {
  const size_t at = IndexOf(e.window);
  const Child next{e.window, e.x, e.y, e.width + 2 * e.border, e.height + 2 * e.border,
                   at < children_.size() && children_[at].viewable};
  if (e.aboveSibling) {
    Place(next, e.aboveSibling, false);
  } else {  // no sibling: the bottom of the order
    if (at < children_.size()) children_.erase(children_.begin() + long(at));
    children_.insert(children_.begin(), next);
  }
  return true;
}

bool Order::Apply(const Gravitated& e, Heard&) {
  if (const size_t at = IndexOf(e.window); at < children_.size()) {
    children_[at].x = e.x;
    children_[at].y = e.y;
  }
  return true;
}

bool Order::Apply(const Circulated& e, Heard&) {
  if (const size_t at = IndexOf(e.window); at < children_.size()) {
    const Child moved = children_[at];
    children_.erase(children_.begin() + long(at));
    children_.insert(e.onTop ? children_.end() : children_.begin(), moved);
  }
  return true;
}

void Order::Restacked(uint32_t window, uint32_t sibling) {
  const size_t at = IndexOf(window);
  if (at >= children_.size()) return;
  const Child moved = children_[at];
  children_.erase(children_.begin() + long(at));
  const size_t below = sibling ? IndexOf(sibling) : children_.size();
  children_.insert(children_.begin() + long(std::min(below, children_.size())), moved);
}

size_t Order::LowestKeptAboveIndex() {
  if (!keptAboveKnown_) {
    keptAboveKnown_ = true;
    keptAbove_ = inputs_.keptAbove ? inputs_.keptAbove(children_) : std::unordered_set<uint32_t>{};
  }
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].viewable && keptAbove_.contains(children_[i].id)) return i;
  return children_.size();
}

uint32_t Order::LowestKeptAbove() {
  const size_t at = LowestKeptAboveIndex();
  return at < children_.size() ? children_[at].id : 0;
}

// A window manager may restack its docks after the program stacked its sprites under them,
// relative to its own windows only, and so below sprites that stood above an ordinary one.
std::vector<Restack> Order::KeepSpritesInBand() {
  bandCheckDue_ = false;
  std::vector<Restack> sent;
  if (!inputs_.sprite) return sent;
  const size_t lowest = LowestKeptAboveIndex();
  if (lowest >= children_.size()) return sent;
  const uint32_t kept = children_[lowest].id;
  for (size_t i = lowest + 1; i < children_.size(); ++i)  // bottom first: their order kept
    if (children_[i].viewable && inputs_.sprite(children_[i].id))
      sent.push_back({children_[i].id, kept});
  for (const Restack& r : sent) Restacked(r.window, r.sibling);
  return sent;
}

// Where the root's child that holds the window stands; the end: nowhere.
size_t Order::PlaceOf(uint32_t window) {
  const size_t at = IndexOf(window);
  if (at < children_.size() || !inputs_.frameOf) return at;
  return IndexOf(inputs_.frameOf(window));
}

const Child* Order::Holding(uint32_t window) {
  const size_t at = PlaceOf(window);
  return at < children_.size() ? &children_[at] : nullptr;
}

bool Order::Covered(uint32_t window) {
  const size_t at = PlaceOf(window);
  if (at >= children_.size()) return false;
  const size_t kept = LowestKeptAboveIndex();
  if (kept < at) return true;  // out of its band: a raise puts it back under the dock
  // Any other program's window on the screen between it and the band: a raise puts the
  // sprite above every ordinary window. What lies above the band is beyond its reach.
  for (size_t i = at + 1; i < std::min(kept, children_.size()); ++i) {
    const Child& o = children_[i];
    if (o.viewable && !Ours(o.id) && o.x < screenWidth_ && o.x + o.w > 0 &&
        o.y < screenHeight_ && o.y + o.h > 0)
      return true;
  }
  return false;
}

uint64_t Order::Fingerprint() {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  };
  mix(LowestKeptAbove());
  for (const Child& c : children_) {
    mix(c.id);
    mix(uint64_t(uint32_t(c.x)) << 32 | uint32_t(c.y));
    mix(uint64_t(uint32_t(c.w)) << 32 | uint32_t(c.h));
    mix(c.viewable);
  }
  return h;
}

// What shows of the window at `to`, taken back to where it stood at `from`: any of it that
// lay off the screen or under a shown window above it there is new on the screen.
bool Order::MoveReveals(uint32_t window, Rect from, Rect to) {
  const size_t at = PlaceOf(window);
  if (at >= children_.size() || !children_[at].viewable) return false;
  std::vector<Rect> above;
  for (size_t i = at + 1; i < children_.size(); ++i)
    if (const Child& o = children_[i]; o.viewable) above.push_back({o.x, o.y, o.w, o.h});
  const Rect screen{0, 0, screenWidth_, screenHeight_};
  if (!Overlap(to, screen)) return false;
  const int left = std::max(to.x, 0), top = std::max(to.y, 0);
  std::vector<Rect> shown{{left, top, std::min(to.x + to.w, screenWidth_) - left,
                          std::min(to.y + to.h, screenHeight_) - top}};
  for (const Rect& b : above) shown = Less(shown, b);
  for (Rect s : shown) {
    s.x += from.x - to.x;
    s.y += from.y - to.y;
    if (s.x < 0 || s.y < 0 || s.x + s.w > screenWidth_ || s.y + s.h > screenHeight_) return true;
    for (const Rect& b : above)
      if (Overlap(s, b)) return true;
  }
  return false;
}

}  // namespace plat::qt::x11::stacking

// The watching connection's mirror of the root's stacking, the windows kept above the
// ordinary ones, and the band rule applied to the sprites.
#include "platform/qt/x11/stacking.h"

#include <QSocketNotifier>

#include <algorithm>
#include <optional>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/sprite_requests.h"
#include "platform/qt/x11/wait.h"
#include "platform/qt/x11/window_record.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

bool KeptAbove(const Connection& x, xcb_window_t client) {
  const Atoms& a = x.Atom();
  if (Holds(Values(ListProperty(x.Xcb(), client, a.windowType, XCB_ATOM_ATOM)), a.typeDock))
    return true;
  const auto state = ListProperty(x.Xcb(), client, a.wmState, XCB_ATOM_ATOM);
  return Holds(Values(state), a.above) || Holds(Values(state), a.fullscreen);
}

// The work area on the root, or nothing when the window manager publishes none.
std::optional<xcb_rectangle_t> WorkArea(const Connection& x) {
  const auto area = ListProperty(x.Xcb(), x.Root(), x.Atom().workArea, XCB_ATOM_CARDINAL);
  const std::span<const uint32_t> v = Values(area);
  if (v.size() < 4) return std::nullopt;
  return xcb_rectangle_t{int16_t(v[0]), int16_t(v[1]), uint16_t(v[2]), uint16_t(v[3])};
}

bool Overlap(const xcb_rectangle_t& a, const xcb_get_geometry_reply_t& g) {
  return a.x < g.x + g.width && g.x < a.x + a.width && a.y < g.y + g.height &&
         g.y < a.y + a.height;
}

// A window manager that draws its taskbar itself may keep it out of the client list; it
// is then a shown, painted, unmanaged child of the root that covers none of the work
// area. A full-screen guard window of the window manager does cover it, and never counts.
bool IsOwnPanel(xcb_connection_t* c, xcb_window_t w, const xcb_rectangle_t& workArea) {
  const auto a = Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
  if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE || !a->override_redirect ||
      a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
    return false;
  const auto g = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  return g && g->width > 1 && g->height > 1 && !Overlap(workArea, *g);
}

}  // namespace

std::unique_ptr<Stacking> Stacking::Open(Connection& x) {
  // A connection of its own: the toolkit merges queued ConfigureNotify events by the
  // window they were sent to, which for the root's children would lose all but the last
  // of a burst of restacking.
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(watch)) {
    xcb_disconnect(watch);
    return nullptr;
  }
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch, x.Root(), XCB_CW_EVENT_MASK, &mask);
  std::unique_ptr<Stacking> s(new Stacking(x, watch));
  s->ReadChildren();  // after asking for the events: no change falls between the two
  s->notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(watch), QSocketNotifier::Read);
  QObject::connect(s->notifier_.get(), &QSocketNotifier::activated, [] { Look(); });
  return s;
}

Stacking::Stacking(Connection& x, xcb_connection_t* watch) : x_(x), watch_(watch) {}
Stacking::~Stacking() = default;

void Stacking::SetFilters(bool (*ours)(unsigned long), bool (*sprite)(unsigned long)) {
  ours_ = ours;
  sprite_ = sprite;
}

size_t Stacking::IndexOf(xcb_window_t w) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].id == w) return i;
  return children_.size();
}

Stacking::Child* Stacking::Find(xcb_window_t w) {
  const size_t at = IndexOf(w);
  return at < children_.size() ? &children_[at] : nullptr;
}

// Takes `c` out of the order and puts it back directly above `sibling` (0: at the bottom),
// or at the top when `top`.
void Stacking::Place(Child c, xcb_window_t sibling, bool top) {
  if (const size_t at = IndexOf(c.id); at < children_.size()) children_.erase(children_.begin() + long(at));
  size_t to = top ? children_.size() : 0;
  if (!top && sibling) to = std::min(IndexOf(sibling) + 1, children_.size());
  children_.insert(children_.begin() + long(to), c);
}

void Stacking::ReadChildren() {
  children_.clear();
  const auto tree = Own(xcb_query_tree_reply(watch_, xcb_query_tree(watch_, x_.Root()), nullptr));
  if (!tree) return;
  const std::span<const xcb_window_t> ids(xcb_query_tree_children(tree.get()),
                                          size_t(xcb_query_tree_children_length(tree.get())));
  std::vector<xcb_get_geometry_cookie_t> geometry;
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  for (const xcb_window_t w : ids) {  // all asked at once, then all read: one round trip
    geometry.push_back(xcb_get_geometry(watch_, w));
    attributes.push_back(xcb_get_window_attributes(watch_, w));
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto g = Own(xcb_get_geometry_reply(watch_, geometry[i], nullptr));
    const auto a = Own(xcb_get_window_attributes_reply(watch_, attributes[i], nullptr));
    if (!g || !a) continue;  // gone meanwhile
    const int border = 2 * g->border_width;
    children_.push_back({ids[i], g->x, g->y, g->width + border, g->height + border,
                         a->map_state == XCB_MAP_STATE_VIEWABLE});
  }
}

// The frame of a dock, of a window kept above or of a full-screen one from the EWMH
// client list, and a panel of the window manager's own that lies wholly outside the work
// area. The program's own never count.
void Stacking::FindKeptAbove() {
  keptAboveKnown_ = true;
  keptAbove_.clear();
  const auto list = ListProperty(x_.Xcb(), x_.Root(), x_.Atom().clientListStacking, XCB_ATOM_WINDOW);
  std::unordered_set<xcb_window_t> frames;
  for (const uint32_t client : Values(list)) {
    const xcb_window_t frame = x_.TopLevelOf(client);
    frames.insert(frame);
    if (frame && KeptAbove(x_, client)) keptAbove_.insert(frame);
  }
  if (const std::optional<xcb_rectangle_t> area = WorkArea(x_))
    for (const Child& c : children_)
      if (c.viewable && !frames.contains(c.id) && !IsOurs(c.id) && IsOwnPanel(x_.Xcb(), c.id, *area))
        keptAbove_.insert(c.id);
}

// Where the lowest shown window kept above the ordinary ones stands; the end: none.
size_t Stacking::LowestKeptAboveIndex() {
  if (!keptAboveKnown_) FindKeptAbove();
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].viewable && keptAbove_.contains(children_[i].id)) return i;
  return children_.size();
}

xcb_window_t Stacking::LowestKeptAbove() {
  const size_t at = LowestKeptAboveIndex();
  return at < children_.size() ? children_[at].id : 0;
}

void Stacking::Restack(xcb_window_t w, xcb_window_t sibling) {
  SendStackBelow(x_.Xcb(), w, sibling);
  // What the server will report, known now: the next look need not wait for the event.
  if (const size_t at = IndexOf(w); at < children_.size()) {
    const Child moved = children_[at];
    children_.erase(children_.begin() + long(at));
    const size_t below = sibling ? IndexOf(sibling) : children_.size();
    children_.insert(children_.begin() + long(std::min(below, children_.size())), moved);
  }
}

// A window manager may restack its docks after the program stacked its sprites under them,
// relative to its own windows only, and so below sprites that stood above an ordinary
// window. Their order among themselves is kept; nothing is sent when all are in place.
void Stacking::KeepSpritesInBand() {
  bandCheckDue_ = false;
  if (!sprite_) return;
  const size_t lowest = LowestKeptAboveIndex();
  if (lowest >= children_.size()) return;
  const xcb_window_t kept = children_[lowest].id;
  std::vector<xcb_window_t> out;  // bottom first
  for (size_t i = lowest + 1; i < children_.size(); ++i)
    if (children_[i].viewable && sprite_(children_[i].id)) out.push_back(children_[i].id);
  for (const xcb_window_t w : out) Restack(w, kept);
}

void Stacking::BandCheckSoon() {
  ++epoch_;
  bandCheckDue_ = sprite_ != nullptr;
}

void Stacking::KeptAboveChanged() {
  keptAboveKnown_ = false;
  BandCheckSoon();
}

// A change to another program's window may leave a sprite under a dock.
void Stacking::Follow(const xcb_generic_event_t& e) {
  const uint8_t kind = e.response_type & 0x7f;
  xcb_window_t w = 0;
  switch (kind) {
    case XCB_CREATE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_create_notify_event_t&>(e);
      w = c.window;
      Place({c.window, c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width, false},
            0, true);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      w = reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window;
      if (const size_t at = IndexOf(w); at < children_.size()) children_.erase(children_.begin() + long(at));
      keptAbove_.erase(w);
      return;
    }
    case XCB_MAP_NOTIFY:
      w = reinterpret_cast<const xcb_map_notify_event_t&>(e).window;
      if (Child* c = Find(w)) c->viewable = true;
      if (!IsOurs(w)) keptAboveKnown_ = false;  // maybe a new panel
      break;
    case XCB_UNMAP_NOTIFY:
      w = reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window;
      if (Child* c = Find(w)) c->viewable = false;
      return;  // uncovers only
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      w = r.window;
      if (r.parent != x_.Root()) {
        if (const size_t at = IndexOf(w); at < children_.size()) children_.erase(children_.begin() + long(at));
        return;
      }
      const auto g = Own(xcb_get_geometry_reply(watch_, xcb_get_geometry(watch_, w), nullptr));
      Place({w, r.x, r.y, g ? g->width + 2 * g->border_width : 0, g ? g->height + 2 * g->border_width : 0,
             false},
            0, true);
      keptAboveKnown_ = false;
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
      w = c.window;
      Child* known = Find(w);
      Child next{w, c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width,
                 known && known->viewable};
      if (c.above_sibling) {
        Place(next, c.above_sibling, false);
      } else {
        if (known) children_.erase(children_.begin() + long(IndexOf(w)));
        children_.insert(children_.begin(), next);
      }
      break;
    }
    case XCB_GRAVITY_NOTIFY: {
      const auto& g = reinterpret_cast<const xcb_gravity_notify_event_t&>(e);
      w = g.window;
      if (Child* c = Find(w)) c->x = g.x, c->y = g.y;
      break;
    }
    case XCB_CIRCULATE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_circulate_notify_event_t&>(e);
      w = c.window;
      if (Child* known = Find(w)) {
        const Child moved = *known;
        children_.erase(children_.begin() + long(IndexOf(w)));
        if (c.place == XCB_PLACE_ON_TOP) children_.push_back(moved);
        else children_.insert(children_.begin(), moved);
      }
      break;
    }
    default: return;
  }
  if (!IsOurs(w)) BandCheckSoon();
}

// Where the root's child that holds the window stands; the end: nowhere.
size_t Stacking::PlaceOf(WindowRecord& r) {
  const xcb_window_t id = r.KnownId();
  const size_t at = IndexOf(id);
  if (at < children_.size()) return at;
  if (IndexOf(r.frame) >= children_.size()) r.frame = x_.TopLevelOf(id);  // in a frame of the window manager's
  return IndexOf(r.frame);
}

bool Stacking::Viewable(WindowRecord& r) {
  const size_t at = PlaceOf(r);
  return at < children_.size() && children_[at].viewable;
}

bool Stacking::Covered(WindowRecord& r) {
  const size_t at = PlaceOf(r);
  if (at >= children_.size()) return false;
  const size_t kept = LowestKeptAboveIndex();
  if (kept < at) return true;  // out of its band: a raise puts it back under the dock
  // Any other program's window on the screen between it and the band: a raise puts the
  // sprite above every ordinary window. What lies above the band is beyond its reach.
  for (size_t i = at + 1; i < std::min(kept, children_.size()); ++i) {
    const Child& o = children_[i];
    if (o.viewable && !IsOurs(o.id) && o.x < x_.ScreenWidth() && o.x + o.w > 0 &&
        o.y < x_.ScreenHeight() && o.y + o.h > 0)
      return true;
  }
  return false;
}

void WatchStacking(bool (*ours)(unsigned long window), bool (*sprite)(unsigned long window)) {
  const Connection* x = Connection::Get();
  if (x && x->Watch()) x->Watch()->SetFilters(ours, sprite);
}

unsigned long LowestKeptAbove() {
  const Connection* x = Connection::Get();
  if (!x) return 0;
  Drain();
  return x->Watch() ? x->Watch()->LowestKeptAbove() : 0;
}

unsigned long RestackEpoch() {
  const Connection* x = Connection::Get();
  Drain();
  return x && x->Watch() ? x->Watch()->Epoch() : 0;
}

bool Covered(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x || !x->Watch()) return false;
  Drain();
  r.Id();
  return x->Watch()->Covered(r);
}

bool StackBelow(WindowRecord& r, unsigned long sibling) {
  const Connection* x = Connection::Get();
  if (!x) return false;
  if (x->Watch()) x->Watch()->Restack(r.Id(), xcb_window_t(sibling));
  else SendStackBelow(x->Xcb(), r.Id(), xcb_window_t(sibling));
  return true;
}

}  // namespace plat::qt::x11

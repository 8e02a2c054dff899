// The watching connection: the server's events into the mirror, the windows kept above the
// ordinary ones found with round trips, and the band rule's restacks sent.
#include "platform/qt/x11/stacking.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <variant>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/docks.h"
#include "platform/qt/x11/sprite_requests.h"
#include "platform/qt/x11/wait.h"
#include "platform/qt/x11/window_record.h"
#include "platform/qt/x11/xcb_reply.h"
#include "platform/qt/x11/xsettings.h"

namespace plat::qt::x11 {
namespace {

// A raise over an order that has not changed since is sent again this many times, the
// first after this long, each wait twice the last.
constexpr int kRaisesOverOneOrder = 6;
constexpr std::chrono::milliseconds kFirstRaiseAgain{50};

// Kept above for its state, or a dock.
bool KeptAbove(const Connection& x, xcb_window_t client, bool* dock, bool* fullScreen) {
  const Atoms& a = x.Atom();
  *dock = Holds(Values(ListProperty(x.Xcb(), client, a.windowType, XCB_ATOM_ATOM)), a.typeDock);
  *fullScreen = false;
  if (*dock) return true;
  const auto state = ListProperty(x.Xcb(), client, a.wmState, XCB_ATOM_ATOM);
  *fullScreen = Holds(Values(state), a.fullscreen);
  return Holds(Values(state), a.above) || *fullScreen;
}

bool Overlap(const stacking::Child& a, const stacking::Child& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A dock that a shown full-screen window lies over: some window managers take it down
// under the ordinary windows then, where it is no ceiling for the sprites.
bool UnderFullScreen(std::span<const stacking::Child> children, uint32_t dock,
                     const std::unordered_map<uint32_t, uint32_t>& fullScreen) {
  const stacking::Child* d = nullptr;
  for (const stacking::Child& c : children) {
    if (c.id == dock) d = &c;
    else if (d && c.viewable && fullScreen.contains(c.id) && Overlap(*d, c)) return true;
  }
  return false;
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

// Whether one of `frames` that is shown lies above `w` among the root's children.
bool AnyAbove(std::span<const stacking::Child> children, uint32_t w,
              const std::unordered_set<uint32_t>& frames) {
  bool past = false;
  for (const stacking::Child& c : children) {
    if (c.id == w) past = true;
    else if (past && c.viewable && frames.contains(c.id)) return true;
  }
  return false;
}

// The root's children bottom first: all asked at once, then all read, one round trip.
std::vector<stacking::Child> ReadChildren(xcb_connection_t* c, xcb_window_t root) {
  std::vector<stacking::Child> children;
  const auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
  if (!tree) return children;
  const std::span<const xcb_window_t> ids(xcb_query_tree_children(tree.get()),
                                          size_t(xcb_query_tree_children_length(tree.get())));
  std::vector<xcb_get_geometry_cookie_t> geometry;
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  for (const xcb_window_t w : ids) {
    geometry.push_back(xcb_get_geometry(c, w));
    attributes.push_back(xcb_get_window_attributes(c, w));
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto g = Own(xcb_get_geometry_reply(c, geometry[i], nullptr));
    const auto a = Own(xcb_get_window_attributes_reply(c, attributes[i], nullptr));
    if (!g || !a) continue;  // gone meanwhile
    const int border = 2 * g->border_width;
    children.push_back({ids[i], g->x, g->y, g->width + border, g->height + border,
                        a->map_state == XCB_MAP_STATE_VIEWABLE});
  }
  return children;
}

// The server's event as the mirror takes it; none for one that does not concern it.
std::optional<stacking::StackEvent> StackEventOf(const xcb_generic_event_t& e) {
  switch (e.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_create_notify_event_t&>(e);
      return stacking::Created{c.window, c.x, c.y, c.width, c.height, c.border_width};
    }
    case XCB_DESTROY_NOTIFY:
      return stacking::Destroyed{reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window};
    case XCB_MAP_NOTIFY:
      return stacking::Mapped{reinterpret_cast<const xcb_map_notify_event_t&>(e).window};
    case XCB_UNMAP_NOTIFY:
      return stacking::Unmapped{reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window};
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      return stacking::Reparented{r.window, r.parent, r.x, r.y};
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
      return stacking::Configured{c.window, c.above_sibling, c.x, c.y, c.width, c.height, c.border_width};
    }
    case XCB_GRAVITY_NOTIFY: {
      const auto& g = reinterpret_cast<const xcb_gravity_notify_event_t&>(e);
      return stacking::Gravitated{g.window, g.x, g.y};
    }
    case XCB_CIRCULATE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_circulate_notify_event_t&>(e);
      return stacking::Circulated{c.window, c.place == XCB_PLACE_ON_TOP};
    }
    default: return std::nullopt;
  }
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
  WatchSettings(watch, x.Root(), x.Atom());
  std::unique_ptr<Stacking> s(new Stacking(x, watch));
  s->order_.Reset(ReadChildren(watch, x.Root()));  // after asking for the events
  s->notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(watch), QSocketNotifier::Read);
  QObject::connect(s->notifier_.get(), &QSocketNotifier::activated, [] { Look(); });
  return s;
}

Stacking::Stacking(Connection& x, xcb_connection_t* watch)
    : x_(x), watch_(watch), order_(x.Root(), x.ScreenWidth(), x.ScreenHeight(), Inputs()) {}
Stacking::~Stacking() = default;

stacking::Inputs Stacking::Inputs() {
  return {.ours = {},
          .sprite = {},
          .keptAbove = [this](std::span<const stacking::Child> c) { return FindKeptAbove(c); },
          .frameOf = [this](uint32_t w) { return FrameOf(w); },
          .outerSize = [this](uint32_t w) {
            const auto g = Own(xcb_get_geometry_reply(watch_, xcb_get_geometry(watch_, w), nullptr));
            return g ? stacking::OuterSize{g->width + 2 * g->border_width, g->height + 2 * g->border_width}
                     : stacking::OuterSize{};
          }};
}

void Stacking::SetFilters(bool (*ours)(unsigned long), bool (*sprite)(unsigned long)) {
  ours_ = ours;
  order_.Watch([ours](uint32_t w) { return ours && ours(w); },
               sprite ? std::function<bool(uint32_t)>([sprite](uint32_t w) { return sprite(w); }) : nullptr);
}

// The frame of a dock, of a window kept above or of a full-screen one from the EWMH
// client list, a dock outside that list (docks.h), and a panel of the window manager's
// own that lies wholly outside the work area. The program's own never count. The docks
// found are kept for the desktop's facts.
std::unordered_set<uint32_t> Stacking::FindKeptAbove(std::span<const stacking::Child> children) {
  std::unordered_set<uint32_t> kept;
  fullScreen_.clear();
  const auto list = ListProperty(x_.Xcb(), x_.Root(), x_.Atom().clientListStacking, XCB_ATOM_WINDOW);
  std::unordered_set<uint32_t> skip, clientFrames;
  std::vector<DockWindow> listed;
  // Each client's state heard from now on: a window manager may list a window as
  // restacked before it marks it full screen.
  std::unordered_set<uint32_t> heard;
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  for (const uint32_t client : Values(list)) {
    if (!stateHeard_.contains(client) && !(ours_ && ours_(client)))
      xcb_change_window_attributes(watch_, client, XCB_CW_EVENT_MASK, &mask);
    heard.insert(client);
    const xcb_window_t frame = x_.TopLevelOf(client);
    skip.insert(frame);
    clientFrames.insert(frame);
    bool dock = false, fullScreen = false;
    if (frame && KeptAbove(x_, client, &dock, &fullScreen)) kept.insert(frame);
    if (frame && dock) listed.push_back({frame, client, {}});
    if (frame && fullScreen) fullScreen_[frame] = client;
  }
  for (const stacking::Child& c : children)
    if (ours_ && ours_(c.id)) skip.insert(c.id);
  stateHeard_ = std::move(heard);
  docks_ = FindDocks(watch_, x_.Atom(), listed, children, skip);
  ++docksEpoch_;
  for (const DockWindow& d : docks_) {
    skip.insert(d.frame);
    // A bar outside the client list is kept above only if the window manager keeps it
    // over its clients; one they may cover (a tiling manager's bar under its windows)
    // would take the sprites down under every window. The clip keeps them off it anyway.
    if (clientFrames.contains(d.frame) || !AnyAbove(children, d.frame, clientFrames)) kept.insert(d.frame);
    if (UnderFullScreen(children, d.frame, fullScreen_)) kept.erase(d.frame);
  }
  if (const std::optional<xcb_rectangle_t> area = WorkArea(x_))
    for (const stacking::Child& c : children)
      if (c.viewable && !skip.contains(c.id) && IsOwnPanel(x_.Xcb(), c.id, *area)) kept.insert(c.id);
  return kept;
}

// Found again only when the kept-above set is stale; placed from the mirror, which
// follows every move of a dock (one that slides away to hide) with no round trip.
unsigned long Stacking::DocksEpoch() {
  if (!order_.KeptAboveKnown()) order_.LowestKeptAbove();  // finds the docks again
  return docksEpoch_;
}

void Stacking::Docks(std::vector<Dock>& out) {
  order_.LowestKeptAbove();
  out.clear();
  for (const DockWindow& d : docks_)
    if (const stacking::Child* c = order_.Holding(d.frame); c && c->viewable)
      out.push_back({d.strut, {c->x, c->y, c->x + c->w, c->y + c->h}});
}

// Our windows' frames are kept in their records, looked up again once gone.
uint32_t Stacking::FrameOf(uint32_t window) {
  WindowRecord* r = x_.Find(window);
  if (!r) return x_.TopLevelOf(window);
  if (!order_.Contains(r->frame)) r->frame = x_.TopLevelOf(window);
  return r->frame;
}

xcb_window_t Stacking::LowestKeptAbove() { return order_.LowestKeptAbove(); }

xcb_window_t Stacking::FullScreenCeiling() {
  const auto it = fullScreen_.find(order_.LowestKeptAbove());
  return it == fullScreen_.end() ? xcb_window_t(XCB_WINDOW_NONE) : it->second;
}

void Stacking::Restack(xcb_window_t w, xcb_window_t sibling) {
  SendStackBelow(x_.Xcb(), w, sibling);
  order_.Restacked(w, sibling);  // what the server will report, known now
}

void Stacking::KeepSpritesInBand() {
  for (const stacking::Restack& r : order_.KeepSpritesInBand()) SendStackBelow(x_.Xcb(), r.window, r.sibling);
}

stacking::Heard Stacking::Follow(const xcb_generic_event_t& e) {
  const std::optional<stacking::StackEvent> event = StackEventOf(e);
  if (!event) return {};
  const uint32_t window = std::visit([](const auto& v) { return v.window; }, *event);
  for (const DockWindow& d : docks_)
    if (d.frame == window) ++docksEpoch_;
  return order_.Follow(*event);
}

bool Stacking::Viewable(WindowRecord& r) {
  const stacking::Child* c = order_.Holding(r.KnownId());
  return c && c->viewable;
}

bool Stacking::Covered(WindowRecord& r) { return order_.Covered(r.KnownId()); }

bool Stacking::MoveReveals(WindowRecord& r, stacking::Rect from, stacking::Rect to) {
  return order_.MoveReveals(r.KnownId(), from, to);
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

unsigned long DocksEpoch() {
  const Connection* x = Connection::Get();
  return x && x->Watch() ? x->Watch()->DocksEpoch() : 0;
}

void ReadDocks(std::vector<Dock>& out) {
  const Connection* x = Connection::Get();
  if (x && x->Watch()) x->Watch()->Docks(out);
  else out.clear();
}

unsigned long ResourcesEpoch() {
  const Connection* x = Connection::Get();
  return x && x->Watch() ? x->Watch()->ResourcesEpoch() : 0;
}

bool SettingsChangedLast() {
  const Connection* x = Connection::Get();
  return x && x->Watch() && x->Watch()->SettingsChangedLast();
}

unsigned long WorkAreaEpoch() {
  const Connection* x = Connection::Get();
  return x && x->Watch() ? x->Watch()->WorkAreaEpoch() : 0;
}

bool Covered(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x || !x->Watch()) return false;
  Drain();
  r.Id();
  // A window manager may keep a sprite over its dock, or under a window it will not raise
  // it over: the same raise sent at every pass would keep the title from ever idling. A busy
  // one may drop a raise, so it is sent a few more times, further apart, then no more.
  if (!x->Watch()->Covered(r)) return false;
  const auto& last = r.raisedOver;
  return !last || last->fingerprint != x->Watch()->Fingerprint() ||
         (last->times <= kRaisesOverOneOrder && std::chrono::steady_clock::now() >= last->again);
}

void RaiseSent(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x || !x->Watch()) return;
  const uint64_t now = x->Watch()->Fingerprint();
  const int times = r.raisedOver && r.raisedOver->fingerprint == now ? r.raisedOver->times + 1 : 1;
  const auto wait = kFirstRaiseAgain * (1 << std::min(times - 1, kRaisesOverOneOrder));
  r.raisedOver = WindowRecord::RaisedOver{now, times, std::chrono::steady_clock::now() + wait};
  // The title sleeps meanwhile: woken to look again then.
  if (times <= kRaisesOverOneOrder)
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(wait), qGuiApp, [] {});
}

bool StackBelow(WindowRecord& r, unsigned long sibling) {
  const Connection* x = Connection::Get();
  if (!x) return false;
  if (x->Watch()) x->Watch()->Restack(r.Id(), xcb_window_t(sibling));
  else SendStackBelow(x->Xcb(), r.Id(), xcb_window_t(sibling));
  RaiseSent(r);  // the mirror already holds the restack
  return true;
}

}  // namespace plat::qt::x11

#include "platform/qt/x11.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Xlib only for its I/O error hook; included last, its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace plat::qt::x11 {
namespace {

struct Atoms {
  xcb_atom_t wmState, skipTaskbar, skipPager, above, fullscreen, windowType, typeDock,
      clientListStacking, workArea, cmOwner, comptonShadow, supportingWmCheck, supported,
      restackWindow, typeToolbar, icccmState;
};

xcb_connection_t* g_connection = nullptr;
xcb_connection_t* g_watch = nullptr;  // hears the root's substructure, see Attach
xcb_window_t g_root = 0;
int g_screenWidth = 0, g_screenHeight = 0;
Atoms g_atoms{};
QtMessageHandler g_previousHandler = nullptr;
// The root's children as the server stacks them, bottom first, kept from the events of
// the root's substructure, so that the stacking rule needs no round trip: what lies above a
// sprite, and whether a sprite has come to lie above a dock.
struct Child {
  xcb_window_t id = 0;
  int x = 0, y = 0, w = 0, h = 0;  // the outer box, borders included
  bool viewable = false;
};
std::vector<Child> g_children;
// The root's children that the window manager keeps above the ordinary ones, found again
// (with round trips) only when its client list or the work area changed or a window
// appeared.
std::unordered_set<xcb_window_t> g_keptAbove;
bool g_keptAboveKnown = false;
bool (*g_ours)(unsigned long) = nullptr;
bool (*g_sprite)(unsigned long) = nullptr;
bool g_bandCheckDue = false;
// The frames of the sprites that the window manager manages, by client.
std::unordered_map<xcb_window_t, xcb_window_t> g_frames;
// Managed sprites just shown and raised, with the raises asked for: a window manager places
// a window that it maps without the focus under the focused one, and may hear of the raise
// before it manages the window, or do so after it. Raised again whenever seen under
// another program's window while the window manager may still be placing it, a few times.
struct PendingRaise {
  int raises = 0;
  std::chrono::steady_clock::time_point shown, sent;
  std::optional<std::chrono::steady_clock::time_point> mapped;  // first seen mapped
  bool mapSeen = false;
};
std::unordered_map<xcb_window_t, PendingRaise> g_raisePending;
constexpr int kMaxRaises = 12;
// How long after it has mapped the window the window manager may still put it under
// another; and how long a window shown may take to be mapped at all.
constexpr std::chrono::milliseconds kPlacing{600}, kMapping{2000};
// How soon a raise that changed nothing is looked at again.
constexpr std::chrono::milliseconds kLookAgain{50};

// Managed sprites whose task-list exclusion is asked for again each time they are mapped.
std::unordered_set<xcb_window_t> g_skipWhenMapped;

// The window types of managed sprites while they are withdrawn, to put back before a map.
std::unordered_map<xcb_window_t, std::vector<uint32_t>> g_typeBefore;

// Managed sprites unmapped whose withdrawal the window manager has not yet shown by their
// WM_STATE, heard on the watching connection (also while the program sleeps), with the
// next map held back until it has: it drops the window's state when it withdraws it, and
// would drop the one set for that map, which then lists the window.
struct Withdrawal {
  std::chrono::steady_clock::time_point since;
  std::function<void()> map;  // held back; empty when no map is asked for
};
std::unordered_map<xcb_window_t, Withdrawal> g_withdrawing;
// Longer than a window manager takes to withdraw a window; one that never says so (or
// never managed it) holds a map back no longer than this.
constexpr std::chrono::milliseconds kWithdrawWait{250};
// When the window manager last withdrew each managed sprite.
std::unordered_map<xcb_window_t, std::chrono::steady_clock::time_point> g_withdrawnAt;
// The managed sprites whose WM_STATE the watching connection hears of.
std::unordered_set<xcb_window_t> g_stateHeard;
// The held maps whose withdraw came, to run once the events are read.
std::vector<std::function<void()>> g_mapsDue;
// Managed sprites mapped whose exclusion from task lists was asked for since.
std::unordered_set<xcb_window_t> g_skipSent;

// Managed sprites that are going, hidden and kept until the window manager has withdrawn
// them (see Leaving), with the time by which they go in any case.
std::unordered_map<xcb_window_t, std::chrono::steady_clock::time_point> g_going;
// A task list hears of the withdraw as the program does; a moment for it to look while the
// window still exists.
constexpr std::chrono::milliseconds kWithdrawHeard{200};
// A window manager that never withdraws the window (it never managed it) is not waited for
// longer than this.
constexpr std::chrono::milliseconds kWithdrawLimit{1000};

void SendRestack(xcb_window_t w);
void SendSkipState(xcb_window_t w);
void HeardWmState(xcb_window_t w);
void WakeAt(std::chrono::steady_clock::time_point when);

// A managed sprite that the window manager has just mapped: its exclusion from task lists
// and its raise are asked again, now that it manages it. Heard on either connection (the
// toolkit's hears the client's map inside a frame, the watching one a window left
// unframed, also while the program sleeps); the second time changes nothing.
void Mapped(xcb_window_t w) {
  if (g_skipWhenMapped.contains(w) && g_skipSent.insert(w).second) SendSkipState(w);
  if (auto it = g_raisePending.find(w); it != g_raisePending.end() && !it->second.mapSeen) {
    it->second.mapSeen = true;
    SendRestack(w);
    ++it->second.raises;
    it->second.sent = std::chrono::steady_clock::now();
  }
}

// A request about a window to the window manager, sent to the root as EWMH has it.
void AskAsPager(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = w;
  ev.type = type;
  std::copy(data.begin(), data.end(), ev.data.data32);
  xcb_send_event(g_connection, 0, g_root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
}

// Sprites painted by the server alone, moved with requests of our own (see Move).
std::unordered_set<xcb_window_t> g_selfMoved;

// How a colour becomes a pixel of the root visual; bits 0: not a true-colour visual.
struct Channel {
  int shift = 0, bits = 0;
  uint32_t Of(uint8_t v) const { return bits ? (uint32_t(v) >> (8 - bits)) << shift : 0; }
};
Channel g_red, g_green, g_blue;
// The bits of a pixel of the 32-bit true-colour visual that hold no colour: its alpha.
uint32_t g_alphaBits = 0;
bool g_hasArgbVisual = false;

Channel ChannelOf(uint32_t mask) {
  if (mask == 0) return {};
  const int bits = __builtin_popcount(mask);
  return bits <= 8 ? Channel{__builtin_ctz(mask), bits} : Channel{};
}

void ReadRootVisual(const xcb_screen_t& screen) {
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen.root_visual && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
        g_red = ChannelOf(v.data->red_mask);
        g_green = ChannelOf(v.data->green_mask);
        g_blue = ChannelOf(v.data->blue_mask);
      }
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && !g_hasArgbVisual) {
        g_hasArgbVisual = true;
        g_alphaBits = ~(v.data->red_mask | v.data->green_mask | v.data->blue_mask);
      }
  }
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

[[noreturn]] void ConnectionLost() {
  std::fprintf(stderr, "%s: lost the connection to the X server\n", program_invocation_short_name);
  std::fflush(stderr);
  std::_Exit(1);
}

int OnXlibIoError(Display*) { ConnectionLost(); }

// Qt reports a broken connection as a warning and then exits through the static
// destructors; end before that, with the one line of our own.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && message.contains(QLatin1String("X11 connection broke")))
    ConnectionLost();
  if (g_previousHandler) g_previousHandler(type, context, message);
}

// The echo of a move of our own of a sprite the server paints by itself. The toolkit
// answers each with three round trips to the server (coordinates and frame margins) to
// learn what we already know; only a change of size concerns it. Sprites the toolkit
// paints keep their echoes: it clips its painting to where it believes they are.
bool IsEchoOfOwnMove(const xcb_configure_notify_event_t& c) {
  if (c.event != c.window || !g_selfMoved.contains(c.window)) return false;
  const QWidget* w = QWidget::find(WId(c.window));
  return w && w->width() == c.width && w->height() == c.height;
}

xcb_atom_t Intern(const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(g_connection, 0, uint16_t(std::strlen(name)), name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(g_connection, cookie, nullptr),
                                       &std::free);
  return reply ? reply->atom : 0;
}

// A 32-bit list property (atoms or windows).
Reply<xcb_get_property_reply_t> ListProperty(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  return Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(g_connection,
                             xcb_get_property(g_connection, 0, w, property, type, 0, 4096),
                             nullptr),
      &std::free);
}

std::span<const uint32_t> Values(const Reply<xcb_get_property_reply_t>& r) {
  if (!r || r->format != 32) return {};
  return {static_cast<const uint32_t*>(xcb_get_property_value(r.get())),
          size_t(xcb_get_property_value_length(r.get()) / 4)};
}

bool Holds(std::span<const uint32_t> list, xcb_atom_t a) {
  for (uint32_t v : list)
    if (v == a) return true;
  return false;
}

// The child of the root that holds `w`: its frame, when the window manager reparented it.
xcb_window_t TopLevelOf(xcb_window_t w) {
  for (int depth = 0; depth < 16; ++depth) {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(g_connection, xcb_query_tree(g_connection, w), nullptr), &std::free);
    if (!tree) return 0;
    if (tree->parent == g_root || tree->parent == XCB_NONE) return w;
    w = tree->parent;
  }
  return 0;
}

bool KeptAbove(xcb_window_t client) {
  if (Holds(Values(ListProperty(client, g_atoms.windowType, XCB_ATOM_ATOM)), g_atoms.typeDock))
    return true;
  const auto state = ListProperty(client, g_atoms.wmState, XCB_ATOM_ATOM);
  return Holds(Values(state), g_atoms.above) || Holds(Values(state), g_atoms.fullscreen);
}

// The work area on the root, or nothing when the window manager publishes none.
std::optional<xcb_rectangle_t> WorkArea() {
  const auto area = ListProperty(g_root, g_atoms.workArea, XCB_ATOM_CARDINAL);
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
bool IsOwnPanel(xcb_window_t w, const xcb_rectangle_t& workArea) {
  Reply<xcb_get_window_attributes_reply_t> a(
      xcb_get_window_attributes_reply(g_connection, xcb_get_window_attributes(g_connection, w),
                                      nullptr),
      &std::free);
  if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE || !a->override_redirect ||
      a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
    return false;
  Reply<xcb_get_geometry_reply_t> g(
      xcb_get_geometry_reply(g_connection, xcb_get_geometry(g_connection, w), nullptr), &std::free);
  return g && g->width > 1 && g->height > 1 && !Overlap(workArea, *g);
}

// ---- The mirror of the root's stacking order.

size_t IndexOf(xcb_window_t w) {
  for (size_t i = 0; i < g_children.size(); ++i)
    if (g_children[i].id == w) return i;
  return g_children.size();
}

bool IsOursId(xcb_window_t w) { return g_ours && g_ours(w); }

// Takes `w` out of the order and puts it back directly above `sibling` (0: at the bottom),
// or at the top when `top`.
void Place(Child c, xcb_window_t sibling, bool top) {
  if (const size_t at = IndexOf(c.id); at < g_children.size()) g_children.erase(g_children.begin() + long(at));
  size_t to = top ? g_children.size() : 0;
  if (!top && sibling) to = std::min(IndexOf(sibling) + 1, g_children.size());
  g_children.insert(g_children.begin() + long(to), c);
}

Child* Find(xcb_window_t w) {
  const size_t at = IndexOf(w);
  return at < g_children.size() ? &g_children[at] : nullptr;
}

void ReadChildren() {
  g_children.clear();
  Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(g_watch, xcb_query_tree(g_watch, g_root), nullptr), &std::free);
  if (!tree) return;
  const std::span<const xcb_window_t> ids(xcb_query_tree_children(tree.get()),
                                          size_t(xcb_query_tree_children_length(tree.get())));
  std::vector<xcb_get_geometry_cookie_t> geometry;
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  for (const xcb_window_t w : ids) {  // all asked at once, then all read: one round trip
    geometry.push_back(xcb_get_geometry(g_watch, w));
    attributes.push_back(xcb_get_window_attributes(g_watch, w));
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(g_watch, geometry[i], nullptr),
                                      &std::free);
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(g_watch, attributes[i], nullptr), &std::free);
    if (!g || !a) continue;  // gone meanwhile
    const int border = 2 * g->border_width;
    g_children.push_back({ids[i], g->x, g->y, g->width + border, g->height + border,
                          a->map_state == XCB_MAP_STATE_VIEWABLE});
  }
}

// The ids of the windows that the window manager keeps above the ordinary ones, as
// children of the root (frames, when it reparents): the frame of a dock, of a window kept
// above or of a full-screen one from the EWMH client list, and a panel of the window
// manager's own that lies wholly outside the work area. The program's own never count.
void FindKeptAbove() {
  g_keptAboveKnown = true;
  g_keptAbove.clear();
  const auto list = ListProperty(g_root, g_atoms.clientListStacking, XCB_ATOM_WINDOW);
  std::unordered_set<xcb_window_t> frames;
  for (const uint32_t client : Values(list)) {
    const xcb_window_t frame = TopLevelOf(client);
    frames.insert(frame);
    if (frame && KeptAbove(client)) g_keptAbove.insert(frame);
  }
  if (const std::optional<xcb_rectangle_t> area = WorkArea())
    for (const Child& c : g_children)
      if (c.viewable && !frames.contains(c.id) && !IsOursId(c.id) && IsOwnPanel(c.id, *area))
        g_keptAbove.insert(c.id);
}

// Where the lowest shown window kept above the ordinary ones stands; the end: none.
size_t LowestKeptAboveIndex() {
  if (!g_keptAboveKnown) FindKeptAbove();
  for (size_t i = 0; i < g_children.size(); ++i)
    if (g_children[i].viewable && g_keptAbove.contains(g_children[i].id)) return i;
  return g_children.size();
}

void Restack(xcb_window_t w, xcb_window_t sibling) {
  if (sibling) {
    const uint32_t values[] = {uint32_t(sibling), XCB_STACK_MODE_BELOW};
    xcb_configure_window(g_connection, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
  } else {
    const uint32_t values[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(g_connection, w, XCB_CONFIG_WINDOW_STACK_MODE, values);
  }
  // What the server will report, known now: the next look need not wait for the event.
  if (const size_t at = IndexOf(w); at < g_children.size()) {
    const Child moved = g_children[at];
    g_children.erase(g_children.begin() + long(at));
    const size_t below = sibling ? IndexOf(sibling) : g_children.size();
    g_children.insert(g_children.begin() + long(std::min(below, g_children.size())), moved);
  }
}

// A window manager may restack its docks after the program stacked its sprites under them,
// relative to its own windows only, and so below sprites that stood above an ordinary
// window. Every shown sprite found above the lowest kept-above window goes back directly
// under it, their order among themselves kept. Nothing is sent when all are in place.
void KeepSpritesInBand() {
  g_bandCheckDue = false;
  if (!g_connection || !g_sprite) return;
  const size_t lowest = LowestKeptAboveIndex();
  if (lowest >= g_children.size()) return;
  const xcb_window_t kept = g_children[lowest].id;
  std::vector<xcb_window_t> out;  // bottom first
  for (size_t i = lowest + 1; i < g_children.size(); ++i)
    if (g_children[i].viewable && g_sprite(g_children[i].id)) out.push_back(g_children[i].id);
  for (const xcb_window_t w : out) Restack(w, kept);
}

// Moves on at every change of another program's windows that the mirror hears of.
unsigned long g_restackEpoch = 0;

void BandCheckSoon() {
  ++g_restackEpoch;
  g_bandCheckDue = g_sprite != nullptr;
}

// An event of the root's substructure: the mirror follows it. A change to another
// program's window may leave a sprite under a dock.
void Follow(const xcb_generic_event_t& e) {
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
      if (const size_t at = IndexOf(w); at < g_children.size())
        g_children.erase(g_children.begin() + long(at));
      g_keptAbove.erase(w);
      return;
    }
    case XCB_MAP_NOTIFY:
      w = reinterpret_cast<const xcb_map_notify_event_t&>(e).window;
      if (Child* c = Find(w)) c->viewable = true;
      if (!IsOursId(w)) g_keptAboveKnown = false;  // maybe a new panel
      else Mapped(w);
      break;
    case XCB_UNMAP_NOTIFY:
      w = reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window;
      if (Child* c = Find(w)) c->viewable = false;
      return;  // uncovers only
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      w = r.window;
      if (r.parent != g_root) {
        if (const size_t at = IndexOf(w); at < g_children.size())
          g_children.erase(g_children.begin() + long(at));
        return;
      }
      Reply<xcb_get_geometry_reply_t> g(
          xcb_get_geometry_reply(g_watch, xcb_get_geometry(g_watch, w), nullptr), &std::free);
      Place({w, r.x, r.y, g ? g->width + 2 * g->border_width : 0,
             g ? g->height + 2 * g->border_width : 0, false},
            0, true);
      g_keptAboveKnown = false;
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
        if (known) g_children.erase(g_children.begin() + long(IndexOf(w)));
        g_children.insert(g_children.begin(), next);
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
        g_children.erase(g_children.begin() + long(IndexOf(w)));
        if (c.place == XCB_PLACE_ON_TOP) g_children.push_back(moved);
        else g_children.insert(g_children.begin(), moved);
      }
      break;
    }
    default: return;
  }
  if (!IsOursId(w)) BandCheckSoon();
}

// Where the root's child that holds the window stands; the end: nowhere.
size_t PlaceOf(xcb_window_t id) {
  const size_t at = IndexOf(id);
  if (at < g_children.size()) return at;
  xcb_window_t& frame = g_frames[id];  // in a frame of the window manager's
  if (IndexOf(frame) >= g_children.size()) frame = TopLevelOf(id);
  return IndexOf(frame);
}

bool CoveredId(xcb_window_t id) {
  const size_t at = PlaceOf(id);
  if (at >= g_children.size()) return false;
  const size_t kept = LowestKeptAboveIndex();
  if (kept < at) return true;  // out of its band: a raise puts it back under the dock
  // Any other program's window on the screen between it and the band: a raise puts the
  // sprite above every ordinary window. What lies above the band is beyond its reach.
  for (size_t i = at + 1; i < std::min(kept, g_children.size()); ++i) {
    const Child& o = g_children[i];
    if (o.viewable && !IsOursId(o.id) && o.x < g_screenWidth && o.x + o.w > 0 &&
        o.y < g_screenHeight && o.y + o.h > 0)
      return true;
  }
  return false;
}

void Drain();
void Look();

// The managed sprites just shown that the window manager left under another window.
void RaisePending() {
  const auto now = std::chrono::steady_clock::now();
  for (auto it = g_raisePending.begin(); it != g_raisePending.end();) {
    PendingRaise& p = it->second;
    const size_t at = PlaceOf(it->first);
    if (at >= g_children.size() || !g_children[at].viewable) {  // not mapped yet
      if (now - p.shown > kMapping) it = g_raisePending.erase(it);
      else ++it;
      continue;
    }
    if (!p.mapped) p.mapped = now;
    if (p.raises >= kMaxRaises || now - *p.mapped > kPlacing) {
      it = g_raisePending.erase(it);
      continue;
    }
    // One raise at a time: a busy window manager that has not yet done the last one is
    // not asked again at every event it sends meanwhile.
    if (CoveredId(it->first) && now - p.sent >= kLookAgain) {
      SendRestack(it->first);
      ++p.raises;
      p.sent = now;
    }
    ++it;
  }
  // A raise the window manager ignored changes nothing it would report: look again soon.
  static bool armed = false;
  if (g_raisePending.empty() || armed) return;
  armed = true;
  QTimer::singleShot(kLookAgain, qGuiApp, [] {
    armed = false;
    Look();
  });
}

// What the server reported on the watching connection, acted on: sprites back in their
// band, the ones just shown raised.
void Look() {
  Drain();
  // Held maps whose withdraw came, or that waited long enough.
  const auto now = std::chrono::steady_clock::now();
  for (auto it = g_withdrawing.begin(); it != g_withdrawing.end();) {
    if (it->second.map && now - it->second.since >= kWithdrawWait) {
      g_mapsDue.push_back(std::move(it->second.map));
      it = g_withdrawing.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<std::function<void()>> due;
  due.swap(g_mapsDue);
  for (const auto& map : due) map();
  if (g_bandCheckDue) KeepSpritesInBand();
  RaisePending();
  xcb_flush(g_connection);
}

// Everything the server has reported on the watching connection, then the band check
// once for the whole burst.
void Drain() {
  if (!g_watch) return;
  while (xcb_generic_event_t* e = xcb_poll_for_event(g_watch)) {
    if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
      if (p->window != g_root) {
        if (p->atom == g_atoms.icccmState) HeardWmState(p->window);
      } else if (p->atom == g_atoms.clientListStacking || p->atom == g_atoms.workArea) {
        g_keptAboveKnown = false;
        BandCheckSoon();
      }
    } else if (e->response_type != 0) {
      Follow(*e);
    }
    std::free(e);
  }
  if (xcb_connection_has_error(g_watch)) ConnectionLost();
}

// The toolkit's own echoes of moves of ours.
class EchoFilter final : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = e->response_type & 0x7f;
    if (kind == XCB_MAP_NOTIFY) {
      const auto& m = *reinterpret_cast<const xcb_map_notify_event_t*>(e);
      if (m.event == m.window) Mapped(m.window);
      return false;
    }
    return kind == XCB_CONFIGURE_NOTIFY &&
           IsEchoOfOwnMove(*reinterpret_cast<const xcb_configure_notify_event_t*>(e));
  }
};

}  // namespace

void WatchStacking(bool (*ours)(unsigned long window), bool (*sprite)(unsigned long window)) {
  g_ours = ours;
  g_sprite = sprite;
}

unsigned long RestackEpoch() {
  Drain();
  return g_restackEpoch;
}

unsigned long LowestKeptAbove() {
  if (!g_connection) return 0;
  Drain();
  const size_t at = LowestKeptAboveIndex();
  return at < g_children.size() ? g_children[at].id : 0;
}

bool Covered(QWidget& window) {
  if (!g_connection) return false;
  Drain();
  return CoveredId(xcb_window_t(window.winId()));
}

bool XcbPlatformRequested() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
}

bool DisplayReachable(std::string& why) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    why = "DISPLAY is not set";
    return false;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const int error = xcb_connection_has_error(c);
  xcb_disconnect(c);
  if (error != 0) {
    why = std::string("cannot open display \"") + display + "\"";
    return false;
  }
  return true;
}

void Attach() {
  auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (native == nullptr || native->connection() == nullptr) return;  // e.g. offscreen
  g_connection = native->connection();
  XSetIOErrorHandler(OnXlibIoError);
  g_previousHandler = qInstallMessageHandler(OnQtMessage);
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
  g_root = screen.root;
  g_screenWidth = screen.width_in_pixels;
  g_screenHeight = screen.height_in_pixels;
  ReadRootVisual(screen);
  g_atoms = {Intern("_NET_WM_STATE"),
             Intern("_NET_WM_STATE_SKIP_TASKBAR"),
             Intern("_NET_WM_STATE_SKIP_PAGER"),
             Intern("_NET_WM_STATE_ABOVE"),
             Intern("_NET_WM_STATE_FULLSCREEN"),
             Intern("_NET_WM_WINDOW_TYPE"),
             Intern("_NET_WM_WINDOW_TYPE_DOCK"),
             Intern("_NET_CLIENT_LIST_STACKING"),
             Intern("_NET_WORKAREA"),
             Intern("_NET_WM_CM_S0"),
             Intern("_COMPTON_SHADOW"),
             Intern("_NET_SUPPORTING_WM_CHECK"),
             Intern("_NET_SUPPORTED"),
             Intern("_NET_RESTACK_WINDOW"),
             Intern("_NET_WM_WINDOW_TYPE_TOOLBAR"),
             Intern("WM_STATE")};

  static EchoFilter echoes;
  qGuiApp->installNativeEventFilter(&echoes);

  // The root's substructure on a connection of its own: the toolkit merges queued
  // ConfigureNotify events by the window they were sent to, which for the root's children
  // would lose all but the last of a burst of restacking.
  g_watch = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(g_watch)) {
    xcb_disconnect(g_watch);
    g_watch = nullptr;
    return;
  }
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(g_watch, g_root, XCB_CW_EVENT_MASK, &mask);
  ReadChildren();  // after asking for the events: no change falls between the two
  static QSocketNotifier notifier(xcb_get_file_descriptor(g_watch), QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [] { Look(); });
}

void CheckConnection() {
  if (g_connection && xcb_connection_has_error(g_connection)) ConnectionLost();
}

void Flush() {
  if (g_connection) xcb_flush(g_connection);
}

bool SleepWatching(uint32_t ms) {
  if (!g_connection) return false;
  using namespace std::chrono;
  const steady_clock::time_point end = steady_clock::now() + milliseconds(ms);
  // A hang-up of the toolkit's connection wakes the wait (its reader thread takes the
  // events), and so does the stacking the watching connection hears of: a program that
  // sleeps right after it showed a sprite leaves the window manager's placing of it to
  // this wait, which keeps it where it was shown, as the event loop would.
  pollfd fds[2] = {{xcb_get_file_descriptor(g_connection), POLLRDHUP, 0},
                   {g_watch ? xcb_get_file_descriptor(g_watch) : -1, POLLIN, 0}};
  // Only where the window manager places the sprites; elsewhere they stay where they are put.
  const bool look = g_watch && !g_stateHeard.empty();
  if (!look) fds[1].fd = -1;
  for (;;) {
    if (look) Look();
    nanoseconds left = end - steady_clock::now();
    if (left <= nanoseconds::zero()) return true;
    if (!g_raisePending.empty()) left = std::min<nanoseconds>(left, kLookAgain);
    for (const auto& [w, held] : g_withdrawing)
      if (held.map) left = std::min<nanoseconds>(left, held.since + kWithdrawWait - steady_clock::now());
    left = std::max<nanoseconds>(left, nanoseconds::zero());
    const timespec ts{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
    if (ppoll(fds, 2, &ts, nullptr) > 0 &&
        (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)))
      ConnectionLost();
  }
}

namespace {
// A window manager drops the state of a window it withdraws, and it may do so only after
// the window was shown again, quickly: the state is asked for again once it is mapped, as
// for any mapped window, so that the sprite never stays in a task list.
void SendSkipState(xcb_window_t w) {
  AskAsPager(w, g_atoms.wmState, {1 /* add */, g_atoms.skipTaskbar, g_atoms.skipPager, 2});
}
}  // namespace

void Withdrawing(QWidget& window) {
  if (!g_connection || !window.isVisible()) return;  // no unmap goes out
  const auto id = xcb_window_t(window.winId());
  g_withdrawing[id] = {std::chrono::steady_clock::now(), {}};
  g_skipSent.erase(id);
  // Its own type follows, for the window manager, which reads the first it knows.
  if (!g_typeBefore.contains(id)) {
    const auto type = ListProperty(id, g_atoms.windowType, XCB_ATOM_ATOM);
    const std::span<const uint32_t> v = Values(type);
    std::vector<uint32_t> before(v.begin(), v.end());
    std::vector<uint32_t> hidden{g_atoms.typeToolbar};
    hidden.insert(hidden.end(), before.begin(), before.end());
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, id, g_atoms.windowType,
                        XCB_ATOM_ATOM, 32, uint32_t(hidden.size()), hidden.data());
    g_typeBefore[id] = std::move(before);
  }
}

namespace {
// Wakes the toolkit's wait then, which sweeps.
void WakeAt(std::chrono::steady_clock::time_point when) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  QTimer::singleShot(std::max<long long>(ms.count(), 0), qGuiApp, [] {});
}

// Withdrawn once the window manager has set WM_STATE to Withdrawn or taken it away; Normal
// is a manage still on its way.
void HeardWmState(xcb_window_t w) {
  const auto it = g_withdrawing.find(w);
  if (it == g_withdrawing.end()) return;
  const auto state = ListProperty(w, g_atoms.icccmState, g_atoms.icccmState);
  const std::span<const uint32_t> v = Values(state);
  if (!v.empty() && v[0] != 0 /* WithdrawnState */) return;
  const auto now = std::chrono::steady_clock::now();
  g_withdrawnAt[w] = now;
  if (it->second.map) {
    g_mapsDue.push_back(std::move(it->second.map));
    QTimer::singleShot(0, qGuiApp, [] { Look(); });  // the events may have been read elsewhere
  }
  g_withdrawing.erase(it);
  if (g_going.contains(w)) WakeAt(now + kWithdrawHeard);
}

void ForgetWithdrawals(xcb_window_t w) {
  g_withdrawing.erase(w);
  g_withdrawnAt.erase(w);
  g_skipSent.erase(w);
  if (g_stateHeard.erase(w) && g_watch) {
    const uint32_t none = 0;
    xcb_change_window_attributes(g_watch, w, XCB_CW_EVENT_MASK, &none);
  }
}
}  // namespace

bool MapWhenWithdrawn(QWidget& window, std::function<void()> map) {
  const auto w = xcb_window_t(window.winId());
  const auto it = g_withdrawing.find(w);
  if (it == g_withdrawing.end()) return false;
  const auto left = kWithdrawWait - (std::chrono::steady_clock::now() - it->second.since);
  if (left <= std::chrono::milliseconds(0)) {
    g_withdrawing.erase(it);
    return false;
  }
  const bool timed = bool(it->second.map);
  it->second.map = std::move(map);
  if (!timed) QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(left), &window, [] { Look(); });
  return true;
}

void Leaving(QWidget& window) {
  if (!g_connection) return;
  const auto w = xcb_window_t(window.internalWinId());
  const auto now = std::chrono::steady_clock::now();
  g_going[w] = now + kWithdrawLimit;
  WakeAt(now + kWithdrawLimit);
  if (auto it = g_withdrawing.find(w); it != g_withdrawing.end()) it->second.map = nullptr;
  else if (auto at = g_withdrawnAt.find(w); at != g_withdrawnAt.end()) WakeAt(at->second + kWithdrawHeard);
}

bool MayDestroy(QWidget& window) {
  const auto w = xcb_window_t(window.internalWinId());
  const auto it = g_going.find(w);
  if (it == g_going.end()) return true;
  const auto now = std::chrono::steady_clock::now();
  bool may = now >= it->second;
  if (!may && !g_withdrawing.contains(w)) {
    const auto at = g_withdrawnAt.find(w);
    may = at == g_withdrawnAt.end() || now >= at->second + kWithdrawHeard;
  }
  if (!may) return false;
  g_going.erase(it);
  ForgetWithdrawals(w);
  return true;
}

void SkipWhenMapped(QWidget& window) {
  if (!g_connection) return;
  const auto w = xcb_window_t(window.winId());
  g_skipWhenMapped.insert(w);
  // Its withdrawals heard from its first show on, well before its first unmap.
  if (g_watch && g_stateHeard.insert(w).second) {
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(g_watch, w, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(g_watch);
  }
}

void SkipTaskbarAndPager(QWidget& window) {
  if (!g_connection) return;
  if (auto it = g_typeBefore.find(xcb_window_t(window.winId())); it != g_typeBefore.end()) {
    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, it->first, g_atoms.windowType,
                        XCB_ATOM_ATOM, 32, uint32_t(it->second.size()), it->second.data());
    g_typeBefore.erase(it);
  }
  const xcb_atom_t states[] = {g_atoms.skipTaskbar, g_atoms.skipPager};
  // Set on the withdrawn window; the toolkit merges its own states into it when it maps.
  xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                      g_atoms.wmState, XCB_ATOM_ATOM, 32, 2, states);
}

void FixedDialogFrame(QWidget& window) {
  if (!g_connection) return;
  // The Motif hints: flags, functions, decorations, input mode, status.
  constexpr uint32_t kFunctions = 1, kDecorations = 2;
  constexpr uint32_t kMove = 4, kClose = 32;
  constexpr uint32_t kBorder = 2, kTitle = 8, kMenu = 16;
  const uint32_t hints[] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
  const auto id = xcb_window_t(window.winId());
  const xcb_atom_t motif = Intern("_MOTIF_WM_HINTS");
  const xcb_atom_t types[] = {Intern("_NET_WM_WINDOW_TYPE_UTILITY"),
                              Intern("_NET_WM_WINDOW_TYPE_DIALOG")};
  if (!motif || !types[0] || !types[1]) return;
  xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
  xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, id, g_atoms.windowType,
                      XCB_ATOM_ATOM, 32, 2, types);
}

bool CompositorRunning() {
  if (!g_connection || !g_atoms.cmOwner) return false;
  Reply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(g_connection,
                                    xcb_get_selection_owner(g_connection, g_atoms.cmOwner), nullptr),
      &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

bool HasTranslucentVisual() { return g_hasArgbVisual; }

void NoShadow(QWidget& window) {
  if (!g_connection || !g_atoms.comptonShadow) return;
  const uint32_t off = 0;
  xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                      g_atoms.comptonShadow, XCB_ATOM_CARDINAL, 32, 1, &off);
}

void ForgetEarlyShadow(QWidget& window) {
  if (!g_connection) return;
  const auto w = xcb_window_t(window.winId());
  xcb_unmap_window(g_connection, w);
  xcb_map_window(g_connection, w);
  xcb_flush(g_connection);
}

bool Map(QWidget& window) {
  if (!g_connection) return false;
  xcb_map_window(g_connection, xcb_window_t(window.winId()));
  return true;
}

bool Unmap(QWidget& window) {
  if (!g_connection) return false;
  xcb_unmap_window(g_connection, xcb_window_t(window.winId()));
  return true;
}

bool Move(QWidget& window, int x, int y, bool serverPainted) {
  // Under the toolkit's own scaling its coordinates are not the server's.
  if (!g_connection || window.devicePixelRatioF() != 1.0) return false;
  const uint32_t values[] = {uint32_t(x), uint32_t(y)};
  const auto id = xcb_window_t(window.winId());
  if (serverPainted) g_selfMoved.insert(id);
  xcb_configure_window(g_connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  return true;
}

void Forget(QWidget& window) {
  const auto w = xcb_window_t(window.internalWinId());
  g_selfMoved.erase(w);
  g_frames.erase(w);
  g_raisePending.erase(w);
  g_skipWhenMapped.erase(w);
  g_typeBefore.erase(w);
  if (!g_going.contains(w)) ForgetWithdrawals(w);  // a going one is heard of until destroyed
}

bool StackBelow(QWidget& window, unsigned long sibling) {
  if (!g_connection) return false;
  Restack(xcb_window_t(window.winId()), xcb_window_t(sibling));
  return true;
}

bool SpritesManaged() {
  static const bool managed = [] {
    if (!g_connection || !CompositorRunning()) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(
            g_connection, xcb_get_selection_owner(g_connection, g_atoms.cmOwner), nullptr),
        &std::free);
    const auto check = ListProperty(g_root, g_atoms.supportingWmCheck, XCB_ATOM_WINDOW);
    const std::span<const uint32_t> wm = Values(check);
    if (!owner || wm.empty()) return false;
    // Windows of one client share the bits above the resource mask.
    const uint32_t mask = xcb_get_setup(g_connection)->resource_id_mask;
    if ((owner->owner & ~mask) != (wm[0] & ~mask)) return false;
    const auto supported = ListProperty(g_root, g_atoms.supported, XCB_ATOM_ATOM);
    // Without a window kept above the others there is no layer to stay under, and
    // override-redirect windows are stacked as the program asks.
    return Holds(Values(supported), g_atoms.restackWindow) && LowestKeptAbove() != 0;
  }();
  return managed;
}

namespace {
void SendRestack(xcb_window_t w) {
  // As a pager asks it: the window manager may refuse a raise that the client asks for
  // while another program's window has the focus. No sibling: the top of its layer.
  AskAsPager(w, g_atoms.restackWindow, {2 /* from a pager */, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE});
}
}  // namespace

void RaiseManaged(QWidget& window, bool justShown) {
  if (!g_connection) return;
  const auto w = xcb_window_t(window.winId());
  SendRestack(w);
  const auto now = std::chrono::steady_clock::now();
  if (justShown) g_raisePending[w] = {.raises = 1, .shown = now, .sent = now, .mapped = {}, .mapSeen = false};
}

bool CanSetBackground() { return g_connection && g_red.bits && g_green.bits && g_blue.bits; }

bool SetBackground(QWidget& window, uint32_t color) {
  if (!CanSetBackground()) return false;
  const auto w = xcb_window_t(window.winId());
  // A window of the 32-bit visual is opaque only where its alpha bits are set.
  const uint32_t alpha = window.testAttribute(Qt::WA_TranslucentBackground) ? g_alphaBits : 0;
  const uint32_t pixel = alpha | g_red.Of(uint8_t(color)) | g_green.Of(uint8_t(color >> 8)) |
                         g_blue.Of(uint8_t(color >> 16));
  xcb_change_window_attributes(g_connection, w, XCB_CW_BACK_PIXEL, &pixel);
  xcb_clear_area(g_connection, 0, w, 0, 0, 0, 0);
  return true;
}

}  // namespace plat::qt::x11

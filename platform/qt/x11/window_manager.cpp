// Finding the compositing manager, whether the window manager manages the sprites, and
// when a new one has settled in.
#include "platform/qt/x11/window_manager.h"

#include <QCoreApplication>
#include <QTimer>
#include <xcb/xfixes.h>

#include <algorithm>
#include <chrono>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A window manager announces itself a moment before it has taken in the docks, and a
// compositing one starts its compositor after that (KWin, on software GL, a second or
// more later). Its client list is no sign: while it takes in the windows, the sprites'
// raises change it many times a second.
constexpr milliseconds kQuiet{700}, kSettling{8000};

xcb_window_t OwnerOf(const Connection& x, xcb_atom_t selection) {
  if (!selection) return XCB_WINDOW_NONE;
  const auto owner = Own(xcb_get_selection_owner_reply(
      x.Xcb(), xcb_get_selection_owner(x.Xcb(), selection), nullptr));
  return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t CompositorOwner(const Connection& x) { return OwnerOf(x, x.Atom().cmOwner); }

// A window of the window manager's client: its selection's owner, or else its check
// window. mutter, replaced, deletes the check property as it goes, after the new one
// has set it.
xcb_window_t WindowManagerWindow(const Connection& x) {
  if (const xcb_window_t owner = OwnerOf(x, x.Atom().wmOwner)) return owner;
  const auto check = ListProperty(x.Xcb(), x.Root(), x.Atom().supportingWmCheck, XCB_ATOM_WINDOW);
  const std::span<const uint32_t> wm = Values(check);
  return wm.empty() ? xcb_window_t(XCB_WINDOW_NONE) : xcb_window_t(wm[0]);
}

struct Settling {
  std::function<void()> settled;
  Clock::time_point announced{};
  QTimer* timer = nullptr;
};
Settling g_settling;

}  // namespace

bool CompositorRunning() {
  const Connection* x = Connection::Get();
  return x && CompositorOwner(*x) != XCB_WINDOW_NONE;
}

bool SpritesManaged() {
  const Connection* x = Connection::Get();
  if (!x) return false;
  const xcb_window_t owner = CompositorOwner(*x), wm = WindowManagerWindow(*x);
  if (owner == XCB_WINDOW_NONE || wm == XCB_WINDOW_NONE) return false;
  // Windows of one client share the bits above the resource mask.
  const uint32_t mask = xcb_get_setup(x->Xcb())->resource_id_mask;
  if ((owner & ~mask) != (wm & ~mask)) return false;
  const auto supported = ListProperty(x->Xcb(), x->Root(), x->Atom().supported, XCB_ATOM_ATOM);
  // Without a window kept above the others there is no layer to stay under, and
  // override-redirect windows are stacked as the program asks.
  return Holds(Values(supported), x->Atom().restackWindow) && LowestKeptAbove() != 0;
}

void OnWindowManagerSettled(std::function<void()> settled) {
  g_settling.settled = std::move(settled);
  const Connection* x = Connection::Get();
  xcb_connection_t* watch = x && x->Watch() ? x->Watch()->Xcb() : nullptr;
  const xcb_query_extension_reply_t* fixes = watch ? xcb_get_extension_data(watch, &xcb_xfixes_id) : nullptr;
  if (!fixes || !fixes->present || !x->Atom().wmOwner) return;
  Own(xcb_xfixes_query_version_reply(watch, xcb_xfixes_query_version(watch, 5, 0), nullptr));
  xcb_xfixes_select_selection_input(watch, x->Root(), x->Atom().wmOwner,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
  xcb_flush(watch);
}

// The watching connection's notice that a selection changed hands, when `e` is one.
const xcb_xfixes_selection_notify_event_t* SelectionNotice(xcb_connection_t* watch, const xcb_generic_event_t& e) {
  const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(watch, &xcb_xfixes_id);
  if (!fixes || !fixes->present || (e.response_type & 0x7f) != fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY)
    return nullptr;
  return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(&e);
}

bool IsNewWindowManager(xcb_connection_t* watch, const xcb_generic_event_t& e) {
  const auto* n = SelectionNotice(watch, e);
  const Connection* x = Connection::Get();
  return n && x && n->selection == x->Atom().wmOwner && n->owner != XCB_WINDOW_NONE;
}

bool IsCompositorChange(xcb_connection_t* watch, const xcb_generic_event_t& e) {
  const auto* n = SelectionNotice(watch, e);
  const Connection* x = Connection::Get();
  return n && x && n->selection == x->Atom().cmOwner;
}

// One timer, started again by each change: the idle title wakes for it only after a change.
void StartQuiet(milliseconds at_most) {
  Settling& s = g_settling;
  if (!s.timer) {
    s.timer = new QTimer(QCoreApplication::instance());
    s.timer->setSingleShot(true);
    QObject::connect(s.timer, &QTimer::timeout, [] {
      if (g_settling.settled) g_settling.settled();
    });
  }
  s.timer->start(int(std::min(kQuiet, at_most).count()));
}

void HearWindowManagerChange(bool announced) {
  Settling& s = g_settling;
  const Clock::time_point now = Clock::now();
  if (announced) s.announced = now;
  if (!s.settled || !WindowManagerSettling()) return;
  StartQuiet(std::chrono::ceil<milliseconds>(s.announced + kSettling - now));
}

void HearCompositorChange() {
  if (g_settling.settled && !WindowManagerSettling()) StartQuiet(kQuiet);
}

bool WindowManagerSettling() {
  const Settling& s = g_settling;
  return s.announced != Clock::time_point{} && Clock::now() - s.announced <= kSettling;
}

// Named on its check window; its selection's owner may be another, unnamed one (KWin's).
std::string WindowManagerName() {
  const Connection* x = Connection::Get();
  if (!x) return {};
  const auto check = ListProperty(x->Xcb(), x->Root(), x->Atom().supportingWmCheck, XCB_ATOM_WINDOW);
  const std::span<const uint32_t> checks = Values(check);
  const xcb_window_t wm = checks.empty() ? WindowManagerWindow(*x) : xcb_window_t(checks[0]);
  if (wm == XCB_WINDOW_NONE) return {};
  const auto name = Own(xcb_get_property_reply(
      x->Xcb(), xcb_get_property(x->Xcb(), 0, wm, x->Atom().netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
  if (!name || name->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                     size_t(xcb_get_property_value_length(name.get())));
}

}  // namespace plat::qt::x11

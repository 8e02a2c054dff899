// The looks at the watching connection's reports, and the sleep that keeps looking.
#include "platform/qt/x11/wait.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/shell_input.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/window_manager.h"
#include "platform/qt/x11/window_record.h"
#include "platform/qt/x11/xsettings.h"

namespace plat::qt::x11 {

namespace {

// The root's substructure, which the mirror follows; a managed sprite's own structure
// notices come with their window as the event's.
bool AboutRootChild(const Connection& x, const xcb_generic_event_t& e) {
  switch (e.response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY: return reinterpret_cast<const xcb_destroy_notify_event_t&>(e).event == x.Root();
    case XCB_UNMAP_NOTIFY: return reinterpret_cast<const xcb_unmap_notify_event_t&>(e).event == x.Root();
    case XCB_MAP_NOTIFY: return reinterpret_cast<const xcb_map_notify_event_t&>(e).event == x.Root();
    case XCB_CONFIGURE_NOTIFY: return reinterpret_cast<const xcb_configure_notify_event_t&>(e).event == x.Root();
    case XCB_REPARENT_NOTIFY: return reinterpret_cast<const xcb_reparent_notify_event_t&>(e).event == x.Root();
    case XCB_GRAVITY_NOTIFY: return reinterpret_cast<const xcb_gravity_notify_event_t&>(e).event == x.Root();
    default: return true;
  }
}

// What another program or the window manager did to one of ours: a sprite past the window
// manager is a child of the root; a managed one is heard through its own notices, its
// place only from the window manager's synthetic ones (the real ones count from its frame).
void HeardOwn(const Connection& x, const xcb_generic_event_t& e) {
  auto tell = [&x](uint32_t window, Disturbance what, int px = 0, int py = 0) {
    if (WindowRecord* r = x.Find(window); r && r->disturbed) r->disturbed(what, px, py);
  };
  switch (e.response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY:
      tell(reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window, Disturbance::kGone);
      break;
    case XCB_UNMAP_NOTIFY: {
      // Once per unmap: a managed sprite's own notice (it may still be a child of the
      // root, heard twice), not the synthetic one a withdrawal sends the window manager.
      const auto& u = reinterpret_cast<const xcb_unmap_notify_event_t&>(e);
      WindowRecord* r = x.Find(u.window);
      if (!r || (e.response_type & 0x80) || (u.event == u.window) != r->managed.stateHeard) break;
      if (r->unmapsAsked > 0) {
        --r->unmapsAsked;
        break;
      }
      tell(u.window, Disturbance::kHidden);
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
      // Any notice of a managed sprite answers the move in flight; one at its place is ours.
      if (WindowRecord* r = x.Find(c.window); r && HeardManagedPlace(*r, c.x, c.y)) break;
      if (c.event == x.Root() || (e.response_type & 0x80)) tell(c.window, Disturbance::kMoved, c.x, c.y);
      break;
    }
    default: break;
  }
}

// A new window manager announces itself, then takes in the windows there are, stacking
// their new frames as it likes (KWin restacks all of its frames over the sprites seconds
// later, and ignores a pager's raise of a window it has not taken in yet): while it does,
// each change of the stacking that leaves a shown sprite covered sends the sprites back
// above the ordinary windows, in the program's order. Only when one is covered: each raise
// of a managed sprite changes the stacking again.
constexpr std::chrono::seconds kTakingIn{8};
std::chrono::steady_clock::time_point g_newWindowManagerAt{};
bool NewWindowManagerAtWork() {
  return g_newWindowManagerAt != std::chrono::steady_clock::time_point{} &&
         std::chrono::steady_clock::now() - g_newWindowManagerAt < kTakingIn;
}
void TellCovered(const Connection& x) {
  for (const auto& [id, r] : x.Windows())
    if (r->disturbed) r->disturbed(Disturbance::kCovered, 0, 0);
}
// A raise the new window manager ignores changes nothing it reports: a sprite still
// covered a moment later is told again, the toolkit woken for it. KWin, replaced on a
// loaded machine, ignored every raise of a sprite it had taken in from the old one for
// the whole 8 s, while it stacked the windows shown since as asked: one of those it took
// in, covered through a second of raises, is lowered and raised; one not mapped at all
// for longer than a withdrawal and a map may take is made again.
constexpr std::chrono::milliseconds kAskAgain{250}, kIgnored{1000}, kLost{3000};
using SteadyTime = std::chrono::steady_clock::time_point;
// Managed sprites mapped at the announcement: since when each is covered.
std::unordered_map<uint32_t, std::optional<SteadyTime>> g_takenIn;

void TellCoveredWhileTakingIn(const Connection& x, Stacking& s) {
  static unsigned long stackingSeen = 0;
  static std::optional<SteadyTime> toldAt;
  if (!NewWindowManagerAtWork()) return;
  const auto now = std::chrono::steady_clock::now();
  if (s.Epoch() == stackingSeen && !(toldAt && now - *toldAt >= kAskAgain)) return;
  stackingSeen = s.Epoch();
  toldAt.reset();
  bool told = false;
  for (const auto& [id, r] : x.Windows()) {
    const auto taken = g_takenIn.find(id);
    const bool viewable = s.Viewable(*r);
    // One the old manager let go unmapped is never taken in by the new one: lost alike.
    const bool lost = taken != g_takenIn.end() && !viewable;
    if (!r->disturbed || !r->Widget().isVisible() || !(lost || (viewable && s.Covered(*r)))) {
      if (taken != g_takenIn.end()) taken->second.reset();
      continue;
    }
    told = true;
    if (taken == g_takenIn.end() || !taken->second) {
      if (taken != g_takenIn.end()) taken->second = now;
      r->disturbed(Disturbance::kCovered, 0, 0);
    } else if (now - *taken->second < (lost ? kLost : kIgnored)) {
      r->disturbed(Disturbance::kCovered, 0, 0);
    } else if (lost) {
      g_takenIn.erase(taken);
      r->disturbed(Disturbance::kOutdated, 0, 0);
    } else {
      g_takenIn.erase(taken);
      LowerAndRaiseManaged(*r);
    }
  }
  if (!told) return;
  toldAt = now;
  QTimer::singleShot(kAskAgain, qGuiApp, [] { Look(); });
}

// Its check window or its selection, whichever comes first; both come.
void NewWindowManager(const Connection& x, Stacking& s) {
  g_newWindowManagerAt = std::chrono::steady_clock::now();
  g_takenIn.clear();
  for (const auto& [id, r] : x.Windows())
    if (r->managed.stateHeard && r->Widget().isVisible() && s.Viewable(*r)) g_takenIn.emplace(id, std::nullopt);
  s.KeptAboveChanged();
  TellCovered(x);
  HearWindowManagerChange(true);
}

}  // namespace

bool Drain() {
  Connection* x = Connection::Get();
  Stacking* s = x ? x->Watch() : nullptr;
  if (!s) return false;
  bool heard = false;
  while (xcb_generic_event_t* e = xcb_poll_for_event(s->Xcb())) {
    heard = true;
    const uint8_t kind = e->response_type & 0x7f;
    if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
      const Atoms& a = x->Atom();
      if (p->window != x->Root()) {
        if (IsSettingsChange(s->Xcb(), *e)) {
          s->SettingsChanged();
        } else if (p->atom == a.icccmState) {
          if (WindowRecord* r = x->Find(p->window)) HeardWmState(*r);
        } else if (p->atom == a.strutPartial || p->atom == a.strut ||
                   (p->atom == a.wmState && !x->Find(p->window))) {
          s->KeptAboveChanged();  // a dock's strut, a client's state (full screen, above)
        }
      } else if (p->atom == a.clientListStacking || p->atom == a.workArea) {
        s->KeptAboveChanged();
        if (p->atom == a.workArea) s->WorkAreaChanged();
      } else if (p->atom == a.currentDesktop) {
        s->WorkAreaChanged();
      } else if (p->atom == XCB_ATOM_RESOURCE_MANAGER) {
        s->ResourcesChanged();
      } else if (p->atom == a.supportingWmCheck) {
        NewWindowManager(*x, *s);
      } else if (p->atom == a.supported) {
        HearWindowManagerChange(false);
      }
    } else if (IsSettingsChange(s->Xcb(), *e)) {
      s->SettingsChanged();  // a settings manager came or went
    } else if (IsNewWindowManager(s->Xcb(), *e)) {
      NewWindowManager(*x, *s);
    } else if (IsShellInputChange(s->Xcb(), *e)) {
      s->WorkAreaChanged();  // a dock the shell draws came or went
      HearWindowManagerChange(false);  // or the compositor
      if (IsCompositorChange(s->Xcb(), *e)) HearCompositorChange();
    } else if (e->response_type != 0) {
      HeardOwn(*x, *e);
      if (AboutRootChild(*x, *e))
        if (const uint32_t mapped = s->Follow(*e).oursMapped)
          if (WindowRecord* r = x->Find(mapped)) Mapped(*r);
    }
    std::free(e);
  }
  TellCoveredWhileTakingIn(*x, *s);
  if (xcb_connection_has_error(s->Xcb())) ConnectionLost();
  return heard;
}

bool Look() {
  Connection* x = Connection::Get();
  if (!x) return false;
  const bool heard = Drain();
  RunDueMaps(*x);
  if (x->Watch() && x->Watch()->BandCheckDue()) x->Watch()->KeepSpritesInBand();
  RaisePending(*x);
  xcb_flush(x->Xcb());
  return heard;
}

void LookAgainSoon() {
  Connection* x = Connection::Get();
  if (!x) return;
  QTimer& timer = x->LookTimer();
  if (timer.isActive()) return;
  timer.start(kLookAgain);
}

bool SleepWatching(uint32_t ms) {
  Connection* x = Connection::Get();
  if (!x) return false;
  using namespace std::chrono;
  const Clock::time_point end = Clock::now() + milliseconds(ms);
  xcb_connection_t* watch = x->Watch() ? x->Watch()->Xcb() : nullptr;
  // A hang-up of the toolkit's connection wakes the wait (its reader thread takes the
  // events), and so does the stacking the watching connection hears of: a program that
  // sleeps right after it showed a sprite leaves the window manager's placing of it to
  // this wait, which keeps it where it was shown, as the event loop would.
  pollfd fds[2] = {{xcb_get_file_descriptor(x->Xcb()), POLLRDHUP, 0},
                   {watch ? xcb_get_file_descriptor(watch) : -1, POLLIN, 0}};
  // Only where the window manager places the sprites; elsewhere they stay where they are put.
  const bool look = watch && HearsWmState(*x);
  if (!look) fds[1].fd = -1;
  for (;;) {
    if (look) Look();
    const Clock::time_point now = Clock::now();
    nanoseconds left = end - now;
    if (left <= nanoseconds::zero()) return true;
    if (const auto due = NextLookDue(*x)) left = std::min<nanoseconds>(left, *due - now);
    left = std::max<nanoseconds>(left, nanoseconds::zero());
    const timespec ts{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
    if (ppoll(fds, 2, &ts, nullptr) > 0 &&
        (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)))
      ConnectionLost();
  }
}

}  // namespace plat::qt::x11

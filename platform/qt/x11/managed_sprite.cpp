// The managed sprite's requests and waits: skip state, withdraw, held map, raises while
// the window manager places it, and the going.
#include "platform/qt/x11/managed_sprite.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <span>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/wait.h"
#include "platform/qt/x11/window_record.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

using std::chrono::milliseconds;

constexpr int kMaxRaises = 12;
// How long after it has mapped the window the window manager may still put it under
// another; and how long a window shown may take to be mapped at all.
constexpr milliseconds kPlacing{600}, kMapping{2000};
// Longer than a window manager takes to withdraw a window; one that never says so (or
// never managed it) holds a map back no longer than this.
constexpr milliseconds kWithdrawWait{250};
// A task list hears of the withdraw as the program does; a moment for it to look while the
// window still exists.
constexpr milliseconds kWithdrawHeard{200};
// A window manager that never withdraws the window (it never managed it) is not waited for
// longer than this.
constexpr milliseconds kWithdrawLimit{1000};

// A window manager drops the state of a window it withdraws, maybe only after it was
// shown again: asked again once it is mapped.
void SendSkipState(const Connection& x, xcb_window_t w) {
  const Atoms& a = x.Atom();
  x.AskAsPager(w, a.wmState, {1 /* add */, a.skipTaskbar, a.skipPager, 2});
  x.AskAsPager(w, a.wmState, {1, a.sticky, 0, 2});
  x.AskAsPager(w, a.wmDesktop, {0xFFFFFFFF, 2});
}

// As a pager asks it: the window manager may refuse a raise that the client asks for
// while another program's window has the focus. No sibling: the top of its layer; but
// some keep a full-screen window in the ordinary layer, and the sprite goes under that.
void SendRestack(const Connection& x, xcb_window_t w) {
  const xcb_window_t film = x.Watch() ? x.Watch()->FullScreenCeiling() : xcb_window_t(XCB_WINDOW_NONE);
  x.AskAsPager(w, x.Atom().restackWindow,
               {2 /* from a pager */, film, film ? XCB_STACK_MODE_BELOW : XCB_STACK_MODE_ABOVE});
}

// Wakes the toolkit's wait then, which sweeps.
void WakeAt(Clock::time_point when) {
  const auto ms = std::chrono::ceil<milliseconds>(when - Clock::now());
  QTimer::singleShot(std::max<long long>(ms.count(), 0), qGuiApp, [] {});
}

}  // namespace

void SkipTaskbarAndPager(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return;
  const xcb_window_t id = r.Id();
  if (auto& before = r.managed.typeBefore) {
    xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, id, x->Atom().windowType, XCB_ATOM_ATOM,
                        32, uint32_t(before->size()), before->data());
    before.reset();
  }
  // On every workspace: the game is played on the taskbar, which is on all of them.
  const xcb_atom_t states[] = {x->Atom().skipTaskbar, x->Atom().skipPager, x->Atom().sticky};
  // Set on the withdrawn window; the toolkit merges its own states into it when it maps.
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, id, x->Atom().wmState, XCB_ATOM_ATOM, 32, 3,
                      states);
  const uint32_t everyDesktop = 0xFFFFFFFF;
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, id, x->Atom().wmDesktop, XCB_ATOM_CARDINAL,
                      32, 1, &everyDesktop);
}

void SkipWhenMapped(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return;
  const xcb_window_t id = r.Id();
  r.managed.skipWhenMapped = true;
  // Its withdrawals heard from its first show on, well before its first unmap.
  if (x->Watch() && !r.managed.stateHeard) {
    r.managed.stateHeard = true;
    // And its own structure notices: a frame hides what the window manager does to it.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x->Watch()->Xcb(), id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x->Watch()->Xcb());
  }
}

void Withdrawing(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x || !r.Widget().isVisible()) return;  // no unmap goes out
  const xcb_window_t id = r.Id();
  ManagedLife& m = r.managed;
  m.withdrawing = ManagedLife::Withdrawal{Clock::now(), {}};
  m.skipSent = false;
  if (m.typeBefore) return;
  // Its own type follows, for the window manager, which reads the first it knows.
  const auto type = ListProperty(x->Xcb(), id, x->Atom().windowType, XCB_ATOM_ATOM);
  const std::span<const uint32_t> v = Values(type);
  std::vector<uint32_t> hidden{x->Atom().typeToolbar};
  hidden.insert(hidden.end(), v.begin(), v.end());
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, id, x->Atom().windowType, XCB_ATOM_ATOM, 32,
                      uint32_t(hidden.size()), hidden.data());
  m.typeBefore.emplace(v.begin(), v.end());
}

bool MapWhenWithdrawn(WindowRecord& r, std::function<void()> map) {
  auto& held = r.managed.withdrawing;
  if (!held) return false;
  const auto left = kWithdrawWait - (Clock::now() - held->since);
  if (left <= milliseconds(0)) {
    held.reset();
    return false;
  }
  const bool timed = bool(held->map);
  held->map = std::move(map);
  if (!timed) QTimer::singleShot(std::chrono::ceil<milliseconds>(left), &r.Widget(), [] { Look(); });
  return true;
}

void Leaving(WindowRecord& r) {
  if (!Connection::Get()) return;
  ManagedLife& m = r.managed;
  const auto now = Clock::now();
  m.going = now + kWithdrawLimit;
  WakeAt(now + kWithdrawLimit);
  if (m.withdrawing) m.withdrawing->map = nullptr;
  else if (m.withdrawnAt) WakeAt(*m.withdrawnAt + kWithdrawHeard);
  // Never shown, placed or moved again; only its withdraw is still heard of.
  m.mapDue = nullptr;
  m.raise.reset();
  m.skipWhenMapped = false;
  m.typeBefore.reset();
}

bool MayDestroy(WindowRecord& r) {
  ManagedLife& m = r.managed;
  if (!m.going) return true;
  const auto now = Clock::now();
  bool may = now >= *m.going;
  if (!may && !m.withdrawing) may = !m.withdrawnAt || now >= *m.withdrawnAt + kWithdrawHeard;
  if (may) m.going.reset();
  return may;
}

void RaiseManaged(WindowRecord& r, bool justShown) {
  const Connection* x = Connection::Get();
  if (!x) return;
  SendRestack(*x, r.Id());
  RaiseSent(r);
  const auto now = Clock::now();
  if (justShown) r.managed.raise = ManagedLife::Raise{.raises = 1, .shown = now, .sent = now, .mapped = {}, .mapSeen = false};
}

void LowerAndRaiseManaged(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return;
  x->AskAsPager(r.Id(), x->Atom().restackWindow, {2 /* from a pager */, XCB_WINDOW_NONE, XCB_STACK_MODE_BELOW});
  SendRestack(*x, r.Id());
}

// Heard on either connection (the toolkit's hears the client's map inside a frame, the
// watching one a window left unframed, also while the program sleeps); the second time
// changes nothing.
void Mapped(WindowRecord& r) {
  const Connection* x = Connection::Get();
  ManagedLife& m = r.managed;
  if (!x) return;
  if (m.skipWhenMapped && !m.skipSent) {
    m.skipSent = true;
    SendSkipState(*x, r.KnownId());
  }
  if (m.raise && !m.raise->mapSeen) {
    m.raise->mapSeen = true;
    SendRestack(*x, r.KnownId());
    ++m.raise->raises;
    m.raise->sent = Clock::now();
  }
}

// Withdrawn once the window manager has set WM_STATE to Withdrawn or taken it away; Normal
// is a manage still on its way.
void HeardWmState(WindowRecord& r) {
  const Connection* x = Connection::Get();
  ManagedLife& m = r.managed;
  if (!x || !m.withdrawing) return;
  const auto state = ListProperty(x->Xcb(), r.KnownId(), x->Atom().icccmState, x->Atom().icccmState);
  const std::span<const uint32_t> v = Values(state);
  if (!v.empty() && v[0] != 0 /* WithdrawnState */) return;
  const auto now = Clock::now();
  m.withdrawnAt = now;
  if (m.withdrawing->map) {
    m.mapDue = std::move(m.withdrawing->map);
    QTimer::singleShot(0, qGuiApp, [] { Look(); });  // the events may have been read elsewhere
  }
  m.withdrawing.reset();
  if (m.going) WakeAt(now + kWithdrawHeard);
}

void RunDueMaps(Connection& x) {
  const auto now = Clock::now();
  std::vector<std::function<void()>> due;
  for (const auto& [id, r] : x.Windows()) {
    ManagedLife& m = r->managed;
    if (m.mapDue) due.push_back(std::exchange(m.mapDue, nullptr));
    if (m.withdrawing && m.withdrawing->map && now - m.withdrawing->since >= kWithdrawWait) {
      due.push_back(std::move(m.withdrawing->map));
      m.withdrawing.reset();
    }
  }
  for (const auto& map : due) map();
}

void RaisePending(Connection& x) {
  const auto now = Clock::now();
  bool pending = false;
  for (const auto& [id, r] : x.Windows()) {
    auto& p = r->managed.raise;
    if (!p) continue;
    if (!x.Watch() || !x.Watch()->Viewable(*r)) {  // not mapped yet
      if (now - p->shown > kMapping) p.reset();
      pending = pending || p;
      continue;
    }
    if (!p->mapped) p->mapped = now;
    if (p->raises >= kMaxRaises || now - *p->mapped > kPlacing) {
      p.reset();
      continue;
    }
    pending = true;
    // One raise at a time: a busy window manager that has not yet done the last one is
    // not asked again at every event it sends meanwhile.
    if (x.Watch()->Covered(*r) && now - p->sent >= kLookAgain) {
      SendRestack(x, id);
      ++p->raises;
      p->sent = now;
    }
  }
  // A raise the window manager ignored changes nothing it would report: look again soon.
  if (pending) LookAgainSoon();
}

std::optional<Clock::time_point> NextLookDue(const Connection& x) {
  std::optional<Clock::time_point> due;
  const auto sooner = [&due](Clock::time_point t) { due = due ? std::min(*due, t) : t; };
  for (const auto& [id, r] : x.Windows()) {
    const ManagedLife& m = r->managed;
    if (m.raise) sooner(Clock::now() + kLookAgain);
    if (m.withdrawing && m.withdrawing->map) sooner(m.withdrawing->since + kWithdrawWait);
  }
  return due;
}

bool HearsWmState(const Connection& x) {
  for (const auto& [id, r] : x.Windows())
    if (r->managed.stateHeard) return true;
  return false;
}

}  // namespace plat::qt::x11

// Finding the compositing manager, whether the window manager manages the sprites, and
// when a new one has settled in.
#include "platform/qt/x11/window_manager.h"

#include <QCoreApplication>
#include <QTimer>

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

xcb_window_t CompositorOwner(const Connection& x) {
  if (!x.Atom().cmOwner) return XCB_WINDOW_NONE;
  const auto owner = Own(xcb_get_selection_owner_reply(
      x.Xcb(), xcb_get_selection_owner(x.Xcb(), x.Atom().cmOwner), nullptr));
  return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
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
  const xcb_window_t owner = CompositorOwner(*x);
  const auto check = ListProperty(x->Xcb(), x->Root(), x->Atom().supportingWmCheck, XCB_ATOM_WINDOW);
  const std::span<const uint32_t> wm = Values(check);
  if (owner == XCB_WINDOW_NONE || wm.empty()) return false;
  // Windows of one client share the bits above the resource mask.
  const uint32_t mask = xcb_get_setup(x->Xcb())->resource_id_mask;
  if ((owner & ~mask) != (wm[0] & ~mask)) return false;
  const auto supported = ListProperty(x->Xcb(), x->Root(), x->Atom().supported, XCB_ATOM_ATOM);
  // Without a window kept above the others there is no layer to stay under, and
  // override-redirect windows are stacked as the program asks.
  return Holds(Values(supported), x->Atom().restackWindow) && LowestKeptAbove() != 0;
}

void OnWindowManagerSettled(std::function<void()> settled) { g_settling.settled = std::move(settled); }

// One timer, started again by each change: the idle title wakes for it only after a change.
void HearWindowManagerChange(bool announced) {
  Settling& s = g_settling;
  const Clock::time_point now = Clock::now();
  if (announced) s.announced = now;
  if (!s.settled || s.announced == Clock::time_point{} || now - s.announced > kSettling) return;
  if (!s.timer) {
    s.timer = new QTimer(QCoreApplication::instance());
    s.timer->setSingleShot(true);
    QObject::connect(s.timer, &QTimer::timeout, [] {
      if (g_settling.settled) g_settling.settled();
    });
  }
  const auto latest = std::chrono::ceil<milliseconds>(s.announced + kSettling - now);
  s.timer->start(int(std::min(kQuiet, latest).count()));
}

}  // namespace plat::qt::x11

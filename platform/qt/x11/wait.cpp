// The looks at the watching connection's reports, and the sleep that keeps looking.
#include "platform/qt/x11/wait.h"

#include <QTimer>
#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/shell_input.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {

void Drain() {
  Connection* x = Connection::Get();
  Stacking* s = x ? x->Watch() : nullptr;
  if (!s) return;
  while (xcb_generic_event_t* e = xcb_poll_for_event(s->Xcb())) {
    const uint8_t kind = e->response_type & 0x7f;
    if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
      const Atoms& a = x->Atom();
      if (p->window != x->Root()) {
        if (p->atom == a.icccmState) {
          if (WindowRecord* r = x->Find(p->window)) HeardWmState(*r);
        } else if (p->atom == a.strutPartial || p->atom == a.strut) {  // a dock's
          s->KeptAboveChanged();
        }
      } else if (p->atom == a.clientListStacking || p->atom == a.workArea) {
        s->KeptAboveChanged();
        if (p->atom == a.workArea) s->WorkAreaChanged();
      } else if (p->atom == a.currentDesktop) {
        s->WorkAreaChanged();
      }
    } else if (IsShellInputChange(s->Xcb(), *e)) {
      s->WorkAreaChanged();  // a dock the shell draws came or went
    } else if (e->response_type != 0) {
      if (const uint32_t mapped = s->Follow(*e).oursMapped)
        if (WindowRecord* r = x->Find(mapped)) Mapped(*r);
    }
    std::free(e);
  }
  if (xcb_connection_has_error(s->Xcb())) ConnectionLost();
}

void Look() {
  Connection* x = Connection::Get();
  if (!x) return;
  Drain();
  RunDueMaps(*x);
  if (x->Watch() && x->Watch()->BandCheckDue()) x->Watch()->KeepSpritesInBand();
  RaisePending(*x);
  xcb_flush(x->Xcb());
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

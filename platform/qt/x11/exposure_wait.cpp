// The wait for a move's exposures: a client message to one of our own windows, which the
// server queues behind the exposures of every request sent before it.
#include "platform/qt/x11/exposure_wait.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {
namespace {

// Far more than a round trip to a busy server takes; a mark lost with its window (another
// program destroyed it) holds the pass no longer than this.
constexpr std::chrono::milliseconds kLongestWait{50};

}  // namespace

void MovedPainted(WindowRecord& r, int fromX, int fromY, int x, int y) {
  Connection* c = Connection::Get();
  if (!c || !c->Watch() || r.exposuresMuted) return;
  const QSize size = r.Widget().size();
  if (c->Watch()->MoveReveals(r, {fromX, fromY, size.width(), size.height()},
                              {x, y, size.width(), size.height()}))
    c->Marks().due = r.Id();
}

void AwaitExposures() {
  Connection* c = Connection::Get();
  if (!c || !c->Marks().due) return;
  ExposureMarks& m = c->Marks();
  const xcb_window_t to = std::exchange(m.due, 0);
  if (!c->Find(to)) return;  // destroyed since: nothing of it to paint
  xcb_client_message_event_t mark{};
  mark.response_type = XCB_CLIENT_MESSAGE;
  mark.format = 32;
  mark.window = to;
  mark.type = c->Atom().exposureMark;
  mark.data.data32[0] = ++m.sent;
  // No mask: the event goes to the window's creator, this connection, and no one else.
  xcb_send_event(c->Xcb(), 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mark));
  xcb_flush(c->Xcb());
  QTimer guard;  // wakes the wait should the mark never come
  guard.setSingleShot(true);
  guard.setTimerType(Qt::PreciseTimer);
  guard.start(kLongestWait);
  while (m.back != m.sent && guard.isActive())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool HeardExposureMark(Connection& x, const xcb_client_message_event_t& e) {
  if (e.type != x.Atom().exposureMark || e.format != 32) return false;
  x.Marks().back = e.data.data32[0];
  return true;
}

}  // namespace plat::qt::x11

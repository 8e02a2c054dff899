// A managed sprite's moves, one in flight at a time.
#include "platform/qt/x11/move_flow.h"

#include <algorithm>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {
namespace {

// A window manager that answers none of a move is asked again, ever less often: one that
// is stopped holds only a few of them.
constexpr std::chrono::seconds kFirstWait{1}, kLongestWait{8};

void Send(WindowRecord& r, MoveFlow::Point p) {
  const Connection* c = Connection::Get();
  if (!c) return;
  const uint32_t values[] = {uint32_t(p.x), uint32_t(p.y)};
  xcb_configure_window(c->Xcb(), r.Id(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  const bool again = r.moves.inFlight.has_value();
  r.moves.wait = again ? std::min(r.moves.wait * 2, std::chrono::steady_clock::duration(kLongestWait))
                       : std::chrono::steady_clock::duration(kFirstWait);
  r.moves.inFlight = p;
  r.moves.sentAt = std::chrono::steady_clock::now();
  r.moves.held.reset();
}

}  // namespace

void MoveManaged(WindowRecord& r, int x, int y) {
  MoveFlow& f = r.moves;
  if (f.inFlight && std::chrono::steady_clock::now() - f.sentAt < f.wait) {
    f.held = MoveFlow::Point{x, y};
    return;
  }
  Send(r, {x, y});
}

bool HeardManagedPlace(WindowRecord& r, int x, int y) {
  MoveFlow& f = r.moves;
  if (!f.inFlight) return false;
  const bool ours = f.inFlight->x == x && f.inFlight->y == y;
  f.inFlight.reset();
  if (f.held) Send(r, *f.held);
  return ours;
}

}  // namespace plat::qt::x11

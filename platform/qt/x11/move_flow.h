// A managed sprite's moves, one at a time: the window manager carries out each, and one
// that is stopped would otherwise hold every move of a round and replay them all at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace plat::qt::x11 {

class WindowRecord;

struct MoveFlow {
  struct Point {
    int x = 0, y = 0;
  };
  std::optional<Point> inFlight;  // sent, its notice not back yet
  std::chrono::steady_clock::time_point sentAt{};
  std::chrono::steady_clock::duration wait{};  // before it is sent again unanswered
  std::optional<Point> held;  // the latest asked while one was in flight
};

// Sends the move, or holds it while another is in flight. A move asked once the last has
// gone unanswered for 1, 2, 4, then 8 seconds is sent anyway, in case a window manager
// answers none.
void MoveManaged(WindowRecord& r, int x, int y);
// A notice of the window's place: it answers the move in flight, and the held move goes
// out; true when it is at the place that move asked for (no news).
bool HeardManagedPlace(WindowRecord& r, int x, int y);

}  // namespace plat::qt::x11

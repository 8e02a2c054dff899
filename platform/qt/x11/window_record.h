// What the X code keeps about one of the program's native windows, in one record owned
// by the window's widget: dropping the widget drops all of it, and the connection finds
// the record by the window's id for as long as it lives.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/backend.h"

#include "platform/qt/x11/managed_sprite.h"
#include "platform/qt/x11/move_flow.h"

class QWidget;

namespace plat::qt::x11 {

// The last places we sent a window to: the server's notices of them are echoes, no news,
// also one that comes back only after the next move was sent.
class SentPlaces {
 public:
  void Add(int x, int y) { places_[next_++ % places_.size()] = {x, y}; }
  bool Has(int x, int y) const {
    for (const Place& p : places_)
      if (p.x == x && p.y == y) return true;
    return false;
  }

 private:
  struct Place {
    int x = 0, y = 0;
  };
  std::array<Place, 4> places_{};
  unsigned next_ = 0;
};

class WindowRecord {
 public:
  explicit WindowRecord(QWidget& widget) : widget_(widget) {}
  ~WindowRecord();
  WindowRecord(const WindowRecord&) = delete;
  WindowRecord& operator=(const WindowRecord&) = delete;

  QWidget& Widget() const { return widget_; }
  // The X window, made now if the toolkit has not made it yet.
  uint32_t Id();
  // The X window if it has been made; 0 otherwise.
  uint32_t KnownId() const { return id_; }

  // Told what another program or the window manager did to the window: moved it (to x, y
  // on the root), hid it or destroyed it. Set by its native window.
  std::function<void(Disturbance, int x, int y)> disturbed;
  // Our unmaps whose notices have not come back yet: each comes back once, maybe after we
  // mapped the window again, and is no news.
  int unmapsAsked = 0;
  bool structureMuted = false;  // the toolkit hears no structure notices (sprite_requests.cpp)
  bool exposuresMuted = false;  // nor exposures (the server paints the window)
  uint32_t frame = 0;  // the window manager's frame around it, once looked up
  SentPlaces sent;  // in the toolkit's coordinates, which are the server's at scale 1
  uint32_t buttonsClaimed = 0;  // the X window whose buttons are ours (sprite_requests.cpp)
  // The stacking (stacking_order.h's fingerprint) our last raise of it was sent over (none
  // when no raise was sent), how many times running, and when it may be sent once more.
  struct RaisedOver {
    uint64_t fingerprint = 0;
    int times = 0;
    std::chrono::steady_clock::time_point again{};
  };
  std::optional<RaisedOver> raisedOver;
  ManagedLife managed;
  MoveFlow moves;  // a managed sprite's, move_flow.h

 private:
  QWidget& widget_;
  uint32_t id_ = 0;
};

}  // namespace plat::qt::x11

// The life of a sprite that the window manager manages: kept out of task lists (and
// asked again at each map), a type task lists leave out while it is withdrawn, a map
// held back until the last withdraw, raised again while the window manager places it,
// and kept until it has let the window go.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plat::qt::x11 {

class Connection;
class WindowRecord;

using Clock = std::chrono::steady_clock;

// A managed sprite's part of its window record.
struct ManagedLife {
  struct Raise {
    int raises = 0;
    Clock::time_point shown, sent;
    std::optional<Clock::time_point> mapped;  // first seen mapped
    bool mapSeen = false;
  };
  struct Withdrawal {
    Clock::time_point since;
    std::function<void()> map;  // held back; empty when no map is asked for
  };
  bool skipWhenMapped = false, skipSent = false;
  bool stateHeard = false;  // the watching connection hears of its WM_STATE
  std::optional<std::vector<uint32_t>> typeBefore;  // its own window types while withdrawn
  std::optional<Withdrawal> withdrawing;            // unmapped, not yet withdrawn
  std::optional<Clock::time_point> withdrawnAt;
  std::function<void()> mapDue;                     // held map whose withdraw came
  std::optional<Clock::time_point> going;           // kept until then at the latest
  std::optional<Raise> raise;                       // just shown, still being placed
};

// Keeps any window out of the taskbar and the pager; set before the toolkit maps it, since
// a window manager drops the state of a withdrawn window.
void SkipTaskbarAndPager(WindowRecord& r);
// The exclusion is asked again each time the window manager has mapped the window.
void SkipWhenMapped(WindowRecord& r);
// About to be withdrawn (hidden, or going): until the next SkipTaskbarAndPager it takes a
// window type that task lists leave out.
void Withdrawing(WindowRecord& r);
// Shown again before the window manager has withdrawn it: `map` runs once it has (a short
// while at most); false when nothing holds the map back.
bool MapWhenWithdrawn(WindowRecord& r, std::function<void()> map);
// Going, hidden: destroyed only once the window manager has withdrawn it and task lists
// have had a moment to hear of it, or after a time limit.
void Leaving(WindowRecord& r);
bool MayDestroy(WindowRecord& r);
// Raised to the top of its layer as a pager asks; `justShown`: asked again once mapped.
void RaiseManaged(WindowRecord& r, bool justShown);
// Lowered and raised again: a window manager whose own order already holds it on top
// (KWin, having taken it in from the one it replaced) restacks nothing for a raise alone.
void LowerAndRaiseManaged(WindowRecord& r);

// From the server's reports and the looks at them (wait.cpp).
void Mapped(WindowRecord& r);
void HeardWmState(WindowRecord& r);
void RunDueMaps(Connection& x);
void RaisePending(Connection& x);
// When a sleep must look at the latest; none: only the server's reports matter.
std::optional<Clock::time_point> NextLookDue(const Connection& x);
bool HearsWmState(const Connection& x);

}  // namespace plat::qt::x11

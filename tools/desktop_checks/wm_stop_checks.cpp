// The window manager stopped (SIGSTOP) for a while in play, then let go on: where the
// sprites are past it they keep moving; where it manages them it holds their moves, and
// lets go no more than one or two for each, not the round it held back.
#include <signal.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "session.h"
#include "until.h"
#include "wm_process.h"

namespace desktop_checks {
namespace {

constexpr long kStopMs = 10000;
constexpr long kAfterMs = 60;  // the burst a manager lets go at once
// Per window in that burst: the move in flight and the game's few resends (after 1, 2
// and 4 s without an answer), the latest move it held back, a pass's own.
constexpr int kHeldPerWindow = 6;

// Every move of a root's child, heard on a connection of its own.
struct MoveLog {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  MoveLog() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
  }
  ~MoveLog() { xcb_disconnect(c); }
  // Only changes of place count: a restack comes as the same notice.
  void Read(std::vector<std::pair<long, xcb_window_t>>& out) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        const auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        const std::pair<int, int> at{n->x, n->y};
        const auto [it, fresh] = places.try_emplace(n->window, at);
        if (fresh || it->second != at) out.push_back({NowMs(), n->window});
        it->second = at;
      }
      std::free(e);
    }
  }
  std::map<xcb_window_t, std::pair<int, int>> places;
};

bool OnWayland(const std::string& desktop) {
  return desktop.starts_with("wl-") || desktop.ends_with("-wayland");
}

}  // namespace

void WindowManagerStopCheck(Session& s) {
  xh::Connection& x = s.ps.X();
  if (OnWayland(s.desktop)) return s.report.Skip("wm-stopped", "the compositor serves the display");
  const std::optional<WmProcess> wm = RunningWm(x);
  const std::optional<pid_t> pid = wm ? std::optional<pid_t>(wm->pid) : std::nullopt;
  if (!pid || *pid == s.game) return s.report.Skip("wm-stopped", "no window manager's process found");
  const std::optional<xh::WindowRecord> figure = s.x.Sized(s.game, kFigure);
  const bool managed = figure && !figure->overrideRedirect;
  MoveLog log;
  if (xcb_connection_has_error(log.c)) return s.report.Skip("wm-stopped", "no second connection");
  std::vector<std::pair<long, xcb_window_t>> during, after;
  const long t0 = NowMs();
  kill(*pid, SIGSTOP);
  while (NowMs() - t0 < kStopMs) {
    log.Read(during);
    Pause(5);
  }
  log.Read(during);
  const long t1 = NowMs();
  kill(*pid, SIGCONT);
  s.wmStopped = {t0, t1};
  while (NowMs() - t1 < kAfterMs) {
    log.Read(after);
    Pause(2);
  }
  std::map<xcb_window_t, int> perWindow;
  int most = 0;
  for (const auto& [ms, w] : after) most = std::max(most, ++perWindow[w]);
  const std::string text = std::to_string(during.size()) + " moves in the " + std::to_string(kStopMs) +
                           " ms stop, " + std::to_string(after.size()) + " in the " + std::to_string(kAfterMs) +
                           " ms after it, at most " + std::to_string(most) + " of one window";
  // Past the manager the round plays on unseen by it: its moves are the server's at once,
  // and what moves after the stop is the manager's own (a shell's dock sliding back).
  const bool ok = managed ? most <= kHeldPerWindow : during.size() >= 10;
  s.report.Check("wm-stopped", ok,
                 std::string(managed ? "managed sprites: " : "sprites past the manager: ") + text);
}

}  // namespace desktop_checks

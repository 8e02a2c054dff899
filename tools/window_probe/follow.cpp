// Watching a process's windows as they move, by looking often or by the server's reports.
#include "tools/window_probe/follow.h"

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/tree.h"
#include "tools/window_probe/process.h"

namespace probe {

namespace {

using Clock = std::chrono::steady_clock;

// The viewable window of that size among `ws`, the last one if several.
std::optional<xh::Place> OfSize(Session& s, const std::vector<xcb_window_t>& ws, int w, int h) {
  std::optional<xh::Place> found;
  for (auto& p : xh::Places(s.X(), ws))
    if (p && p->viewable && p->box.w == w && p->box.h == h) found = p;
  return found;
}

}  // namespace

Caught CatchWindow(Session& s, pid_t pid, int w, int h, int yMin, int yMax, int timeoutMs,
                   void (*watching)()) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<xcb_window_t> ws = xh::WindowsOfPid(s.X(), uint32_t(pid));
  auto lastWalk = Clock::now();
  if (watching) watching();  // the caller may now set the move going
  for (;;) {
    StopAndSettle(pid);
    // Requests the process wrote just before it stopped may still wait in the server's
    // queue: a place counts once two looks a moment apart agree.
    std::optional<xh::Place> seen = OfSize(s, ws, w, h);
    for (int settle = 0; settle < 50; ++settle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::optional<xh::Place> again = OfSize(s, ws, w, h);
      const bool same = seen.has_value() == again.has_value() &&
                        (!seen || (seen->box.x == again->box.x && seen->box.y == again->box.y));
      seen = again;
      if (same) break;
    }
    if (seen && seen->box.y < yMin) {
      kill(pid, SIGCONT);
      return {3, Describe(s, *seen)};
    }
    if (seen && seen->box.y <= yMax) return {0, Describe(s, *seen)};  // the process stays stopped
    kill(pid, SIGCONT);
    if (Clock::now() > end) return {1, std::nullopt};
    if (!seen && Clock::now() - lastWalk > std::chrono::milliseconds(100)) {
      ws = xh::WindowsOfPid(s.X(), uint32_t(pid));
      lastWalk = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

bool TrackWindow(Session& s, pid_t pid, int w, int h, int timeoutMs, void (*watching)(),
                 const std::function<void(int x, int y)>& moved) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<xcb_window_t> ws = xh::WindowsOfPid(s.X(), uint32_t(pid));
  auto lastWalk = Clock::now();
  std::optional<std::pair<int, int>> last;
  if (watching) watching();
  while (Clock::now() < end) {
    const std::optional<xh::Place> seen = OfSize(s, ws, w, h);
    if (!seen && last) return true;
    if (seen && (!last || last->first != seen->box.x || last->second != seen->box.y)) {
      last = std::pair{seen->box.x, seen->box.y};
      moved(seen->box.x, seen->box.y);
    }
    if (!seen && Clock::now() - lastWalk > std::chrono::milliseconds(100)) {
      ws = xh::WindowsOfPid(s.X(), uint32_t(pid));
      lastWalk = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Made for the pace benchmarks: a burst's particle windows and the countdown balloon are
// read from it.
bool LogWindows(Session& s, uint32_t pid, int timeoutMs, void (*watching)(),
                const std::function<void(const std::string& line)>& report) {
  xcb_connection_t* c = s.X().Get();
  const xcb_window_t root = s.X().Root();
  const auto start = Clock::now(), end = start + std::chrono::milliseconds(timeoutMs);
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  // A window's pid, once known; a window without one yet is asked again at its next event,
  // since a toolkit may set the property after it made the window.
  std::unordered_map<xcb_window_t, bool> ours;
  auto isOurs = [&](xcb_window_t w) {
    if (auto it = ours.find(w); it != ours.end()) return it->second;
    const uint32_t p = xh::Pid(s.X(), w).value_or(0);
    if (p != 0) ours[w] = p == pid;
    return p == pid;
  };
  if (watching) watching();
  char line[120];
  while (Clock::now() < end) {
    pollfd pfd{s.X().Fd(), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (poll(&pfd, 1, int(std::max<long>(1, left.count()))) < 0) break;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const uint8_t type = e->response_type & 0x7f;
      line[0] = 0;
      if (type == XCB_CONFIGURE_NOTIFY) {
        auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        if (n->event == root && isOurs(n->window))
          std::snprintf(line, sizeof line, "%.2f move 0x%x %d %d %d %d", ms, n->window, n->x,
                        n->y, n->width, n->height);
      } else if (type == XCB_MAP_NOTIFY) {
        auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (m->event == root && isOurs(m->window))
          if (const auto g = xh::Geometry(s.X(), m->window))
            std::snprintf(line, sizeof line, "%.2f map 0x%x %d %d %d %d", ms, m->window, g->x,
                          g->y, g->w, g->h);
      } else if (type == XCB_UNMAP_NOTIFY) {
        auto* u = reinterpret_cast<xcb_unmap_notify_event_t*>(e);
        if (u->event == root && isOurs(u->window))
          std::snprintf(line, sizeof line, "%.2f unmap 0x%x", ms, u->window);
      } else if (type == XCB_DESTROY_NOTIFY) {
        auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
        if (d->event == root) {
          if (auto it = ours.find(d->window); it != ours.end()) {
            if (it->second) std::snprintf(line, sizeof line, "%.2f destroy 0x%x", ms, d->window);
            ours.erase(it);
          }
        }
      }
      std::free(e);
      if (line[0]) report(line);
    }
    if (!s.X().Ok()) return false;
  }
  return true;
}

}  // namespace probe

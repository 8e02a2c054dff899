// Starts a program and tells how long it took until a window of a given size was mapped
// on the X display: the time from just before the program is started to the server's
// map notification, in milliseconds on stdout. The program is then terminated.
//
//   map_probe WIDTH HEIGHT CMD [ARG...]
//
// Exit status 0 when the window was seen, 1 when the program ended or 10 s passed first,
// 2 on a usage or display error.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/tree.h"

namespace {

using Clock = std::chrono::steady_clock;

bool HasSize(xh::Connection& x, xcb_window_t w, int width, int height) {
  const auto g = xh::Geometry(x, w);
  return g && g->w == width && g->h == height;
}

void Listen(xh::Connection& x, xcb_window_t w, uint32_t mask) {
  xcb_change_window_attributes(x.Get(), w, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: map_probe WIDTH HEIGHT CMD [ARG...]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  xh::Connection x;
  if (!x.Ok()) {
    std::fprintf(stderr, "map_probe: cannot open the display\n");
    return 2;
  }
  xcb_connection_t* c = x.Get();
  // Windows that bypass the window manager are mapped as children of the root; managed
  // ones are mapped inside their frames, so those are followed when they are reparented.
  Listen(x, x.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  x.Sync();  // the selection in force

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(x.Fd());
    execvp(argv[3], argv + 3);
    std::perror("map_probe: exec");
    _exit(127);
  }
  if (child < 0) {
    std::perror("map_probe: fork");
    return 2;
  }

  int status = 1;
  const Clock::time_point deadline = start + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (e == nullptr) {
      if (xcb_connection_has_error(c)) break;
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "map_probe: %s ended before its window was mapped\n", argv[3]);
        return 1;
      }
      pollfd p{x.Fd(), POLLIN, 0};
      poll(&p, 1, 5);
      continue;
    }
    const uint8_t type = e->response_type & 0x7f;
    if (type == XCB_REPARENT_NOTIFY) {
      Listen(x, reinterpret_cast<xcb_reparent_notify_event_t*>(e)->window,
             XCB_EVENT_MASK_STRUCTURE_NOTIFY);
      xcb_flush(c);
    } else if (type == XCB_MAP_NOTIFY) {
      const Clock::time_point seen = Clock::now();
      const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
      if (HasSize(x, w, width, height)) {
        std::printf("%.1f\n", std::chrono::duration<double, std::milli>(seen - start).count());
        status = 0;
        std::free(e);
        break;
      }
    }
    std::free(e);
  }
  if (status != 0) std::fprintf(stderr, "map_probe: no %dx%d window was mapped\n", width, height);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return status;
}

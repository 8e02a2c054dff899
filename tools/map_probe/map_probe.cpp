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
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

bool HasSize(xcb_connection_t* c, xcb_window_t w, int width, int height) {
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
  return g && g->width == width && g->height == height;
}

void Listen(xcb_connection_t* c, xcb_window_t w, uint32_t mask) {
  xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: map_probe WIDTH HEIGHT CMD [ARG...]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "map_probe: cannot open the display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Windows that bypass the window manager are mapped as children of the root; managed
  // ones are mapped inside their frames, so those are followed when they are reparented.
  Listen(c, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // selection in force

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(xcb_get_file_descriptor(c));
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
      pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&p, 1, 5);
      continue;
    }
    const uint8_t type = e->response_type & 0x7f;
    if (type == XCB_REPARENT_NOTIFY) {
      Listen(c, reinterpret_cast<xcb_reparent_notify_event_t*>(e)->window,
             XCB_EVENT_MASK_STRUCTURE_NOTIFY);
      xcb_flush(c);
    } else if (type == XCB_MAP_NOTIFY) {
      const Clock::time_point seen = Clock::now();
      const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
      if (HasSize(c, w, width, height)) {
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
  xcb_disconnect(c);
  return status;
}

// How fast the idle title answers, as the X server sees it.
//
//   answer_probe press N CMD [ARG...]     a press on the start panel's start zone, on a
//                                         fresh start of CMD each time, to the first move
//                                         of a window the start maps (the rise's first step)
//   answer_probe workarea N CMD [ARG...]  a new work area published on the root, as a
//                                         window manager does when its taskbar changes
//                                         height, to the start panel's move; N changes,
//                                         up and back down, on one start of CMD
//
// Each sample waits until the program has stood idle for a while. The press is sent with
// the X test extension. Prints samples_ms=... and median_ms=... on stdout; status 1 when
// an answer did not come within 3 s, 2 on a usage or display error.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/common/stats.h"
#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/properties.h"
#include "tools/common/xcb/reply.h"
#include "tools/common/xcb/tree.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Place {
  int x, y;
  bool operator==(const Place&) const = default;
};

class Display {
 public:
  Display() {
    if (!x_.Ok()) {
      std::fprintf(stderr, "answer_probe: cannot open the display\n");
      std::exit(2);
    }
    // Sprites are children of the root: their maps and moves come to the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(C(), Root(), XCB_CW_EVENT_MASK, &mask);
    x_.Sync();
  }
  xh::Connection& X() { return x_; }
  xcb_connection_t* C() const { return x_.Get(); }
  xcb_window_t Root() const { return x_.Root(); }
  int Fd() const { return x_.Fd(); }

  // Hands each event to `on` until it returns true or `ms` pass; false on the timeout.
  bool Watch(int ms, const std::function<bool(const xcb_generic_event_t&)>& on) {
    const Clock::time_point end = Clock::now() + Ms(ms);
    for (;;) {
      xh::Reply<xcb_generic_event_t> e = xh::Own(xcb_poll_for_event(C()));
      if (e) {
        Note(*e);
        if (on(*e)) return true;
        continue;
      }
      if (!x_.Ok()) return false;
      const auto left = std::chrono::duration_cast<Ms>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{Fd(), POLLIN, 0};
      poll(&p, 1, int(left));
    }
  }
  // Lets events pass for `ms`, keeping track of places.
  void Idle(int ms) {
    Watch(ms, [](const xcb_generic_event_t&) { return false; });
  }

  std::unordered_map<xcb_window_t, Place> places;  // the latest of each window
  Place previous{};  // the window's place before the configure notice being handed on

 private:
  void Note(const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return;
    const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
    const auto it = places.find(c.window);
    previous = it != places.end() ? it->second : Place{-100000, -100000};
    places[c.window] = {c.x, c.y};
  }

  xh::Connection x_;
};

class Program {
 public:
  explicit Program(char** argv, int fd) : pid_(fork()) {
    if (pid_ == 0) {
      close(fd);
      execvp(argv[0], argv);
      std::perror("answer_probe: exec");
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_;
};

uint8_t Type(const xcb_generic_event_t& e) { return e.response_type & 0x7f; }

// The start panel (80 x 39) once it is mapped, and where it is.
bool PanelMapped(Display& d, xcb_window_t& panel) {
  return d.Watch(10000, [&](const xcb_generic_event_t& e) {
    if (Type(e) != XCB_MAP_NOTIFY) return false;
    const xcb_window_t w = reinterpret_cast<const xcb_map_notify_event_t&>(e).window;
    const auto g = xh::Geometry(d.X(), w);
    if (!g || g->w != 80 || g->h != 39) return false;
    panel = w;
    d.places[w] = {g->x, g->y};
    return true;
  });
}

void Button(Display& d, uint8_t type, int x, int y) {
  if (type == XCB_MOTION_NOTIFY)
    xcb_test_fake_input(d.C(), type, 0, XCB_CURRENT_TIME, d.Root(), int16_t(x), int16_t(y), 0);
  else
    xcb_test_fake_input(d.C(), type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(d.C());
}

bool PressSample(Display& d, char** cmd, double& ms) {
  // The server drops the last copy's claim on the desktop once it has seen its connection
  // close; a copy started before that would end at once.
  d.Idle(200);
  Program game(cmd, d.Fd());
  xcb_window_t panel = 0;
  if (!PanelMapped(d, panel)) {
    std::fprintf(stderr, "answer_probe: no start panel was mapped\n");
    return false;
  }
  const Place p = d.places[panel];
  Button(d, XCB_MOTION_NOTIFY, p.x + 15, p.y + 20);
  d.Idle(700);  // the title has answered the pointer and waits again
  std::unordered_set<xcb_window_t> mapped;
  const Clock::time_point t0 = Clock::now();
  Button(d, XCB_BUTTON_PRESS, 0, 0);
  const bool seen = d.Watch(3000, [&](const xcb_generic_event_t& e) {
    if (Type(e) == XCB_MAP_NOTIFY) {
      mapped.insert(reinterpret_cast<const xcb_map_notify_event_t&>(e).window);
      return false;
    }
    if (Type(e) != XCB_CONFIGURE_NOTIFY) return false;
    const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
    return mapped.count(c.window) && !(d.previous == Place{c.x, c.y});  // moved, not restacked
  });
  ms = MsSince(t0);
  Button(d, XCB_BUTTON_RELEASE, 0, 0);
  return seen;
}

void SetWorkArea(Display& d, xcb_atom_t atom, const std::vector<uint32_t>& v) {
  xcb_change_property(d.C(), XCB_PROP_MODE_REPLACE, d.Root(), atom, XCB_ATOM_CARDINAL, 32,
                      uint32_t(v.size()), v.data());
  xcb_flush(d.C());
}

bool WorkAreaSamples(Display& d, long n, char** cmd, std::vector<double>& samples) {
  const xcb_atom_t atom = d.X().Atom("_NET_WORKAREA");
  const std::vector<uint32_t> area = xh::Values32(d.X(), d.Root(), atom, XCB_ATOM_CARDINAL);
  if (area.size() < 4) {
    std::fprintf(stderr, "answer_probe: the desktop publishes no work area\n");
    return false;
  }
  Program game(cmd, d.Fd());
  xcb_window_t panel = 0;
  if (!PanelMapped(d, panel)) {
    std::fprintf(stderr, "answer_probe: no start panel was mapped\n");
    return false;
  }
  bool ok = true;
  for (long i = 0; i < n && ok; ++i) {
    d.Idle(500);
    std::vector<uint32_t> next = area;
    if (i % 2 == 0) next[3] -= 20;  // a taskbar 20 pixels taller, then back
    const Place before = d.places[panel];
    const Clock::time_point t0 = Clock::now();
    SetWorkArea(d, atom, next);
    ok = d.Watch(3000, [&](const xcb_generic_event_t& e) {
      if (Type(e) != XCB_CONFIGURE_NOTIFY) return false;
      const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
      return c.window == panel && c.y != before.y;
    });
    samples.push_back(MsSince(t0));
  }
  SetWorkArea(d, atom, area);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  const bool press = argc > 1 && std::strcmp(argv[1], "press") == 0;
  if (argc < 4 || n < 1 || (!press && std::strcmp(argv[1], "workarea") != 0)) {
    std::fprintf(stderr, "usage: answer_probe press|workarea N CMD [ARG...]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  Display d;
  std::vector<double> samples;
  bool ok = true;
  if (press) {
    for (long i = 0; i < n && ok; ++i) {
      double ms = 0;
      ok = PressSample(d, argv + 3, ms);
      samples.push_back(ms);
    }
  } else {
    ok = WorkAreaSamples(d, n, argv + 3, samples);
  }
  if (!ok) {
    std::fprintf(stderr, "answer_probe: no answer within 3 s (sample %zu)\n", samples.size());
    return 1;
  }
  std::printf("samples_ms=");
  for (size_t i = 0; i < samples.size(); ++i) std::printf("%s%.1f", i ? " " : "", samples[i]);
  std::printf("\nmedian_ms=%.1f\nmax_ms=%.1f\n", tools::Summarize(samples).median,
              tools::Summarize(samples).max);
  return 0;
}

// KWin's compositing suspended and resumed over its session bus, ten times in play (as it
// does by itself for a full-screen program that blocks compositing): the figure's window
// is followed from the X server's side through the round and must only ever stand where
// the game put it, and the start panel comes back as ever once the round is over.
#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {
namespace {

constexpr int kCycles = 10;
constexpr int kSuspendedMs = 150, kResumedMs = 250;

// Every change of place or size of the root's children, heard on a connection of its own
// from a thread of its own, so that a place held for a few milliseconds is heard too.
class PlaceLog {
 public:
  struct Place {
    long ms;
    xcb_window_t window;
    int x, y, w, h;
  };
  PlaceLog() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
    thread_ = std::thread([this] { Read(); });
  }
  ~PlaceLog() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(c_);
  }
  bool ok() const { return thread_.joinable(); }
  std::vector<Place> Of(xcb_window_t w) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Place> out;
    for (const Place& p : places_)
      if (p.window == w) out.push_back(p);
    return out;
  }

 private:
  void Read() {
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (!stop_ && !xcb_connection_has_error(c_)) {
      poll(&fd, 1, 5);
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
          const auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
          std::lock_guard<std::mutex> lock(mutex_);
          places_.push_back({NowMs(), n->window, n->x, n->y, n->width, n->height});
        }
        std::free(e);
      }
    }
  }
  xcb_connection_t* c_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Place> places_;
  std::thread thread_;  // last: it starts once the rest is in place
};

Output Compositor(const std::string& method) {
  return Capture({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Compositor",
                  "org.kde.kwin.Compositing." + method});
}

// Whether KWin composites now; false also where no KWin answers on the bus.
bool Compositing() {
  const Output o = Capture({"dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Compositor",
                            "org.freedesktop.DBus.Properties.Get", "string:org.kde.kwin.Compositing",
                            "string:active"});
  return o.status == 0 && o.text.find("boolean true") != std::string::npos;
}

std::string At(const PlaceLog::Place& p, long t0) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.w) + "x" +
         std::to_string(p.h) + " at " + std::to_string(p.ms - t0) + " ms";
}

}  // namespace

void CompositingToggleCheck(Session& s) {
  const char* name = "compositing";
  // A Wayland compositor answers on the bus too, but cannot stop compositing.
  if (s.desktop.starts_with("wl-") || s.desktop.ends_with("-wayland"))
    return s.report.Skip(name, "the compositor serves the display");
  if (!Compositing()) return s.report.Skip(name, "no KWin compositing on the session bus");
  PlaceLog log;
  if (!log.ok()) return s.report.Skip(name, "no second connection");
  const long t0 = NowMs();
  s.Press(kStartZone, 1);
  // Toggled from the press on: through the rise, the countdown and the first steps.
  std::optional<xh::WindowRecord> figure;
  int suspended = 0, inPlay = 0;
  for (int i = 0; i < kCycles; ++i) {
    Compositor("suspend");
    if (!Compositing()) ++suspended;
    Pause(kSuspendedMs);
    Compositor("resume");
    Pause(kResumedMs);
    if (!figure) figure = s.x.Sized(s.game, kFigure);
    const std::optional<xh::WindowRecord> now = figure ? s.x.Window(s.game, figure->id) : std::nullopt;
    if (now && now->mapped) ++inPlay;
  }
  if (!figure) {
    s.report.Fail(name, "no figure shown after the press and " + std::to_string(kCycles) + " suspends");
    s.Shot("no-compositing");
    s.Tree("no-compositing");
    return;
  }
  const xcb_window_t top = s.x.Top(figure->id);
  // The round plays on to its end (a bomb hits), and the panel comes back.
  Until(60, [&] {
    const auto w = s.x.Window(s.game, figure->id);
    return !w || !w->mapped;
  });
  const bool back = Until(30, [&] {
    const auto w = s.x.Sized(s.game, kPanel);
    return w && w->box.x == s.px && w->box.y == s.py;
  });
  // The game's own places of the figure: the rise, in one column, then the walk along the
  // floor line. A managed figure stays on the floor line through the rise (the window
  // manager keeps it in the work area); any other place is the window manager's own.
  const int standing = s.floor - kFigure.h;
  const std::vector<PlaceLog::Place> places = log.Of(top);
  std::optional<int> column;
  bool stood = false;
  std::string unasked, first;
  int counted = 0;
  for (const PlaceLog::Place& p : places) {
    if (p.w <= 1 && p.h <= 1) continue;  // a frame as it is made, before it holds the window
    ++counted;
    bool asked = p.w == kFigure.w && p.h == kFigure.h;
    if (asked && !stood && p.y >= s.floor) {
      // Waiting wholly below the floor line for the rise, where the game first puts it.
    } else if (asked && !stood) {
      if (!column) column = p.x;
      asked = p.x == *column && p.y >= standing && p.y <= s.floor + kFigure.h;
      stood = p.y == standing;
    } else if (asked) {
      asked = p.y == standing && p.x <= *column;
    }
    if (!asked && unasked.empty()) unasked = At(p, t0);
    if (counted <= 4) first += (first.empty() ? "" : "; ") + At(p, t0);
  }
  const std::string text = std::to_string(counted) + " places of the figure's window " + Hex(top) +
                           " through the round, " + std::to_string(suspended) + " of " +
                           std::to_string(kCycles) + " suspends seen, " + std::to_string(inPlay) +
                           " resumed with the figure in play";
  if (!unasked.empty()) {
    s.report.Fail(name, text + "; a place the game did not ask: " + unasked + " (the first: " + first + ")");
  } else {
    s.report.Check(name, counted > 0 && stood && suspended == kCycles && inPlay == kCycles, text);
  }
  Pause(300);  // the compositor's first paint of the panel
  s.Shot("compositing-title");
  // The title after it, as ever: in place, shaped, in its band, taking a press.
  if (const auto w = s.x.Sized(s.game, kPanel)) s.panel = w->id;
  const long shaped = s.x.ShapedPixels(s.panel, kPanel);
  const probe::Hit hit = PressTarget(s);
  s.report.Check("compositing-title", back && shaped > 0 && shaped < long(kPanel.w) * kPanel.h &&
                                          hit.pid == uint32_t(s.game),
                 std::string(back ? "the panel back in place" : "the panel not back in place") + ", " +
                     std::to_string(shaped) + " px in its shape, a press goes to " + hit.Text());
  StackCheck(s, "compositing");
}

}  // namespace desktop_checks

// What another client or the desktop does to the start panel on the title: it is moved,
// unmapped, destroyed, or left behind on another workspace. Each is put right by the
// title's next passes: the panel shown in its place again, taking a press.
#include <cstdint>
#include <optional>
#include <string>

#include "run.h"
#include "session.h"
#include "tools/common/xcb/properties.h"
#include "tools/common/xcb/tree.h"
#include "until.h"
#include "wm_message.h"

namespace desktop_checks {
namespace {

// The panel where the title puts it, shown; its id may be new.
bool InPlace(Session& s) {
  const auto w = s.x.Sized(s.game, kPanel);
  if (!w || !w->mapped || w->box.x != s.px || w->box.y != s.py) return false;
  s.panel = w->id;
  return true;
}

void Expect(Session& s, const std::string& name, const std::string& what, long t0) {
  if (Until(3, [&] { return InPlace(s); })) {
    s.report.Pass(name, what + ", the panel back in place " + std::to_string(NowMs() - t0) + " ms later");
  } else {
    s.report.Fail(name, what + ", the panel not back in place 3 s later");
    s.Shot("no-" + name);
    s.Tree("no-" + name);
  }
}

// The shells built on one compositing window manager keep override-redirect windows above
// all of theirs, whatever the program asks; where they have no dock of X, the sprites are
// such windows.
bool KeepsOverrideRedirectOnTop(const std::string& desktop) {
  for (const char* d : {"gnome-shell", "gnome-wayland", "gnome-headless", "cinnamon", "dock-left",
                        "dock-bottom", "wl-dock-left", "wl-dock-bottom"})
    if (desktop == d) return true;
  return false;
}

// The window full screen (1: add) or not (0: remove).
void FullScreen(Session& s, xcb_window_t w, uint32_t add) {
  AskWindowManager(s.ps.X(), w, "_NET_WM_STATE", {add, s.ps.X().Atom("_NET_WM_STATE_FULLSCREEN"), 0, 2});
}

}  // namespace

void DisturbanceChecks(Session& s) {
  xcb_connection_t* c = s.ps.X().Get();
  if (!InPlace(s)) Until(10, [&] { return InPlace(s); });

  const uint32_t corner[] = {10, 10};
  long t0 = NowMs();
  xcb_configure_window(c, s.panel, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
  xcb_flush(c);
  Expect(s, "moved", "moved to 10,10 by another client", t0);

  t0 = NowMs();
  xcb_unmap_window(c, s.panel);
  xcb_flush(c);
  Pause(100);
  Expect(s, "unmapped", "unmapped by another client", t0);

  // Minimised (as a taskbar asks it) and the desktop shown: where the window manager
  // manages the panel it hides it; the title's next pass brings it back.
  t0 = NowMs();
  AskWindowManager(s.ps.X(), s.panel, "WM_CHANGE_STATE", {3 /* IconicState */});
  Pause(300);
  Expect(s, "minimised", "minimised through the window manager", t0);
  t0 = NowMs();
  AskWindowManager(s.ps.X(), s.ps.X().Root(), "_NET_SHOWING_DESKTOP", {1});
  Pause(300);
  Expect(s, "show-desktop", "the desktop shown", t0);
  AskWindowManager(s.ps.X(), s.ps.X().Root(), "_NET_SHOWING_DESKTOP", {0});
  Pause(300);

  const xcb_window_t before = s.panel;
  t0 = NowMs();
  xcb_destroy_window(c, s.panel);
  s.destroyed.push_back(s.panel);
  xcb_flush(c);
  Pause(100);
  Expect(s, "destroyed", "its window destroyed by another client", t0);
  if (s.panel == before) s.report.Fail("destroyed", "the destroyed window is still listed");

  const auto desktops = xh::Cardinal(s.ps.X(), s.ps.X().Root(), s.ps.X().Atom("_NET_NUMBER_OF_DESKTOPS"));
  if (!desktops || *desktops < 2) {
    s.report.Skip("workspace", "one workspace");
  } else {
    t0 = NowMs();
    AskWindowManager(s.ps.X(), s.ps.X().Root(), "_NET_CURRENT_DESKTOP", {1, XCB_CURRENT_TIME});
    Pause(300);
    Expect(s, "workspace", "on the second workspace", t0);
    AskWindowManager(s.ps.X(), s.ps.X().Root(), "_NET_CURRENT_DESKTOP", {0, XCB_CURRENT_TIME});
    Pause(300);
  }

  // Last, on a window of its own: a dock that hides by itself under a full-screen window
  // may stay hidden after it until that window is gone, and the floor with it.
  // A full-screen window of another program (a film) covers the title, and the panel is
  // above the ordinary windows again once it leaves full screen.
  const pid_t filmPid = Start({"xterm", "-name", "matrixfilm", "-geometry", "50x8+40+300", "-e", "sh",
                               "-c", "sleep 100000"},
                              s.File("film.log"), s.File("film.log"));
  xcb_window_t film = 0;
  if (!Until(10, [&] { return (film = s.x.ByInstance("matrixfilm")) != 0; })) {
    s.report.Fail("full-screen", "the second xterm did not come up");
    Stop(filmPid);
    return;
  }
  Pause(500);
  FullScreen(s, film, 1);
  // Full screen on the monitor that holds it, which need not be the game's.
  const xcb_window_t top = xh::TopLevelOf(s.ps.X(), film);
  const bool overZone = Until(3, [&] {
    const std::optional<xh::Box> b = xh::Geometry(s.ps.X(), top);
    return b && b->Overlaps({s.X(kStartZone), s.Y(kStartZone), 1, 1});
  });
  if (!overZone) {
    s.report.Skip("full-screen", "the xterm is full screen on another monitor than the game's");
  } else if (KeepsOverrideRedirectOnTop(s.desktop)) {
    s.report.Skip("full-screen", "open fault: this window manager stacks the override-redirect sprites "
                                 "over every window it manages, a full-screen one too");
  } else {
    const bool covered = Until(3, [&] { return PressTarget(s).pid != uint32_t(s.game); });
    Pause(300);
    const probe::Hit over = PressTarget(s);
    s.report.Check("full-screen", covered && over.pid != uint32_t(s.game),
                   "a press on the start zone goes to " + over.Text() + " with an xterm full screen");
    if (!covered) s.Shot("full-screen");
  }
  FullScreen(s, film, 0);
  const bool ours = Until(3, [&] { return PressTarget(s).pid == uint32_t(s.game); });
  if (!ours) s.report.Fail("full-screen-left", "a press on the start zone goes to " + PressTarget(s).Text());
  t0 = NowMs();
  Stop(filmPid);
  Expect(s, "full-screen-left", "the xterm out of full screen and closed", t0);
}

}  // namespace desktop_checks

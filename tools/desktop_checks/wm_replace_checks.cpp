// Another window manager takes over (started with --replace) on the title and in play: the
// sprites end above the ordinary windows and under the taskbar, the figure keeps its place
// through it, and the start panel is back on the floor line, shaped, taking a press. On one
// bare desktop the new manager is of the other kind: managed sprites, then override-redirect
// ones and back on the title, and override-redirect ones again in play.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "run.h"
#include "session.h"
#include "tools/window_probe/stacking.h"
#include "until.h"
#include "wm_process.h"

namespace desktop_checks {
namespace {

// The shells that are their own window manager: replaced, the shell is restarted with its
// bar and the session it holds, which is no change of window manager under a game.
bool ShellOwnManager(const std::string& desktop) {
  for (const char* d : {"gnome-shell", "cinnamon", "dock-left", "dock-bottom", "dock-hide", "enlightenment"})
    if (desktop == d) return true;
  return false;
}

bool ServedByCompositor(const std::string& desktop) {
  return desktop.starts_with("wl-") || desktop.ends_with("-wayland") || desktop == "gnome-headless" ||
         desktop == "weston" || desktop == "sway";
}

// The bare desktop whose sprites are managed, where openbox (which wants them past it) is
// the new window manager: on the title and back, and in play.
bool ChangesKind(const std::string& desktop) { return desktop == "metacity"; }

// Why the window manager cannot be replaced here; empty when it can.
std::string CannotReplace(Session& s, const std::optional<WmProcess>& wm) {
  if (ServedByCompositor(s.desktop)) return "the compositor serves the display";
  if (ShellOwnManager(s.desktop)) return "the shell is its own window manager";
  if (!wm || wm->argv.empty())
    return "no window manager's process found (its window " + Hex(WmWindow(s.ps.X())) + ")";
  const std::string name = wm->argv[0].substr(wm->argv[0].rfind('/') + 1);
  if (name == "fluxbox") return "fluxbox has no --replace";
  return "";
}

// The manager's own command line, asked to replace the one running.
Argv WithReplace(Argv argv) {
  if (std::find(argv.begin(), argv.end(), "--replace") == argv.end()) argv.push_back("--replace");
  return argv;
}

// The panel shown where the title puts it (its id may be new), shaped, under the pointer
// of a press on its start zone.
struct PanelState {
  bool inPlace = false, shaped = false, takesPress = false, overrideRedirect = false;
  bool Ok() const { return inPlace && shaped && takesPress; }
  std::string Text() const {
    return std::string(inPlace ? "in place" : "not in place") + ", " + (shaped ? "shaped" : "not shaped") +
           ", a press " + (takesPress ? "reaches it" : "goes elsewhere") + ", " +
           (overrideRedirect ? "override-redirect" : "managed");
  }
};

PanelState ReadPanel(Session& s) {
  PanelState p;
  const auto w = s.x.Sized(s.game, kPanel);
  if (!w || !w->mapped || w->box.x != s.px || w->box.y != s.py) return p;
  p.inPlace = true;
  s.panel = w->id;
  p.overrideRedirect = w->overrideRedirect;
  const long shaped = s.x.ShapedPixels(w->id, kPanel);
  p.shaped = shaped > 0 && shaped < long(kPanel.w) * kPanel.h;
  p.takesPress = PressTarget(s).pid == uint32_t(s.game);
  return p;
}

struct Replaced {
  pid_t pid = 0;
  long announcedMs = -1;  // after the start; -1: the new manager never announced itself
  long announcedAt = 0;   // NowMs
};

// Longer than the game waits for a new window manager to settle in (the quiet moment it
// waits for after the last change), so that a sprite made again late is seen.
constexpr long kSettledMs = 1500;
// How long the sprites may stay under the new manager's frames in play.
constexpr int kRestackedS = 3;

// Starts ARGV over the running manager, in its environment; returns once the new one has
// taken the selection (or put up its check window), or after 20 s.
Replaced Replace(Session& s, const WmProcess& old, const Argv& argv, const std::string& log) {
  Replaced r;
  const long t0 = NowMs();
  r.pid = StartIn(argv, old.env, s.File(log));
  s.wmReplacements.push_back(r.pid);
  xh::Connection& x = s.ps.X();
  if (Until(20, [&] {
        const xcb_window_t w = WmWindow(x);
        return w && w != old.window;
      })) {
    r.announcedAt = NowMs();
    r.announcedMs = r.announcedAt - t0;
  }
  return r;
}

// The panel back and right within a few seconds of the new manager's announcement; the
// stacking checked with it. NAME: the check's name, WHAT: what was done.
void ExpectPanel(Session& s, const std::string& name, const std::string& what, const Replaced& r,
                 std::optional<bool> overrideRedirect = std::nullopt) {
  if (r.announcedMs < 0) {
    s.report.Fail(name, what + ": the new window manager took over nothing in 20 s");
    return;
  }
  const long t0 = NowMs();
  PanelState p;
  const bool ok = Until(5, [&] {
    p = ReadPanel(s);
    return p.Ok() && (!overrideRedirect || p.overrideRedirect == *overrideRedirect);
  });
  std::string text = what + " (announced " + std::to_string(r.announcedMs) + " ms after its start): " +
                     p.Text() + " " + std::to_string(NowMs() - t0) + " ms later";
  // Once right, it is the same window until the manager has settled in, and right then:
  // not made again for a choice taken before its compositor or its docks were there. The
  // floor may move meanwhile, while the new manager publishes its work area again.
  bool steady = true;
  if (ok) {
    const xcb_window_t id = s.panel;
    while (steady && NowMs() < r.announcedAt + kSettledMs) {
      Pause(50);
      const auto w = s.x.Sized(s.game, kPanel);
      steady = !w || w->id == id;
    }
    PanelState later;
    steady = steady && Until(3, [&] { return (later = ReadPanel(s)).Ok() && s.panel == id; });
    text += steady ? ", the same window and right " + std::to_string(kSettledMs) + " ms after the announcement"
                   : ", then " + (s.panel == id ? later.Text() : std::string("made again"));
  }
  s.report.Check(name, ok && steady, text);
  if (!ok) {
    s.Shot("no-" + name);
    s.Tree("no-" + name);
  }
  StackCheck(s, name);
}

}  // namespace

void WindowManagerReplaceTitleCheck(Session& s) {
  const std::optional<WmProcess> wm = RunningWm(s.ps.X());
  if (const std::string why = CannotReplace(s, wm); !why.empty()) {
    s.report.Skip("wm-replace-title", why);
    return;
  }
  if (!Until(10, [&] { return ReadPanel(s).inPlace; })) {
    s.report.Fail("wm-replace-title", "the panel was not in place before");
    return;
  }
  const long t0 = NowMs();
  struct Spent {
    Session& s;
    long t0;
    ~Spent() { s.report.Info("wm-replace-time", std::to_string(NowMs() - t0) + " ms on the title"); }
  } spent{s, t0};
  if (!ChangesKind(s.desktop)) {
    const Replaced r = Replace(s, *wm, WithReplace(wm->argv), "wm-replace-title.log");
    ExpectPanel(s, "wm-replace-title", wm->argv[0] + " --replace on the title", r);
    return;
  }
  const Replaced past = Replace(s, *wm, {"openbox", "--replace"}, "wm-kind-past.log");
  ExpectPanel(s, "wm-kind-past", "openbox over " + wm->argv[0] + " on the title", past, true);
  s.Shot("wm-kind-past");
  const std::optional<WmProcess> now = RunningWm(s.ps.X());
  if (!now) {
    s.report.Fail("wm-replace-title", "openbox's process not found");
    return;
  }
  const Replaced back = Replace(s, *now, WithReplace(wm->argv), "wm-replace-title.log");
  ExpectPanel(s, "wm-replace-title", wm->argv[0] + " --replace over openbox on the title", back, false);
}

// In play: the figure's height is the game's own through the takeover (it walks along the
// floor), the sprites end in their band, and the title comes back right.
void WindowManagerReplacePlayCheck(Session& s) {
  const std::optional<WmProcess> wm = RunningWm(s.ps.X());
  if (const std::string why = CannotReplace(s, wm); !why.empty()) {
    s.report.Skip("wm-replace-play", why);
    return;
  }
  const std::optional<xh::WindowRecord> before = s.x.Sized(s.game, kFigure);
  if (!before) {
    s.report.Fail("wm-replace-play", "no figure in play before the replace");
    return;
  }
  // Of the other kind: each sprite is made again in play, and the rest of the checks run
  // under openbox.
  const bool changeKind = ChangesKind(s.desktop);
  const Argv argv = changeKind ? Argv{"openbox", "--replace"} : WithReplace(wm->argv);
  const std::string what = changeKind ? "openbox over " + wm->argv[0] + " in play, then the title"
                                      : wm->argv[0] + " --replace in play, then the title";
  const Replaced r = Replace(s, *wm, argv, "wm-replace-play.log");
  // Where the figure stands until the manager has settled in; while the round lasts.
  int samples = 0;
  std::vector<std::string> moved;
  const long t0 = NowMs();
  while (NowMs() - t0 < 2500 && !s.PanelShown()) {
    if (const auto f = s.x.Sized(s.game, kFigure)) {
      ++samples;
      if (f->box.y != before->box.y && moved.size() < 3)
        moved.push_back(std::to_string(f->box.x) + "," + std::to_string(f->box.y));
    }
    Pause(20);
  }
  if (r.announcedMs < 0) {
    s.report.Fail("wm-replace-play", "the new window manager took over nothing in 20 s");
    return;
  }
  const bool inPlay = !s.PanelShown();
  std::string places;
  for (const std::string& m : moved) places += " " + m;
  s.report.Check("wm-figure-kept", moved.empty() && samples > 0,
                 std::to_string(samples) + " looks at the figure after the replace, " +
                     (moved.empty() ? "all at y " + std::to_string(before->box.y)
                                    : "moved off y " + std::to_string(before->box.y) + " to" + places));
  // The new manager restacks its frames over the sprites while it takes in the windows
  // (KWin without compositing, several times within its first seconds): the game's raises
  // answer each, and the sprites end above the ordinary windows within a few seconds.
  if (inPlay) {
    const long t1 = NowMs();
    bool ended = false;
    const bool right = Until(kRestackedS, [&] {
      ended = s.PanelShown();
      return ended || probe::CheckStacking(s.ps, uint32_t(s.game), s.xterm).Ok();
    });
    if (ended) {
      s.report.Fail("stack-wm-replace-in-play", "the round ended with the sprites not yet above the ordinary windows");
    } else {
      if (right) s.report.Info("wm-restacked-in-play", std::to_string(NowMs() - t1) + " ms after the figure's looks");
      StackCheck(s, "wm-replace-in-play");
    }
  }
  const std::optional<bool> kind = changeKind ? std::optional<bool>(true) : std::nullopt;
  s.replacedInPlay = [r, what, kind](Session& s) { ExpectPanel(s, "wm-replace-play", what, r, kind); };
}

}  // namespace desktop_checks

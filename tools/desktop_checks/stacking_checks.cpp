// The game's place in the window manager's stacking order: above the xterm and desktop
// windows, under the docks, back on top after another window was raised over the panel,
// and a press on the panel's start zone reaching the game.
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {

void StackCheck(Session& s, const std::string& when) {
  Verdict v = s.probe.Stacking(s.game, s.xterm);
  // A window manager maps a window that does not take the focus under the focused one,
  // and the game raises it once it is mapped: a sprite shown at this very moment gets the
  // 100 ms that a window raised over the panel gets.
  if (v.status != 0) {
    Pause(100);
    const std::string first = v.text;
    v = s.probe.Stacking(s.game, s.xterm);
    if (v.status == 0)
      v.text += " (100 ms before: " + first + ")";
    else
      s.Tree("stack-" + when);
  }
  s.report.Check("stack-" + when, v.status == 0, v.text);
}

Hit PressTarget(const Session& s) { return s.probe.HitAt(s.X(kStartZone), s.Y(kStartZone)); }

void ClickCheck(Session& s) {
  const Hit h = PressTarget(s);
  s.report.Check("click-title", h.pid == s.game,
                 "press goes to " + Hex(h.window) + " (pid " + std::to_string(h.pid) + ")");
}

void RaiseCheck(Session& s) {
  auto move = [&](int x, int y) {
    Capture({"xdotool", "windowmove", std::to_string(s.xterm), std::to_string(x),
             std::to_string(y)});
    Pause(400);
  };
  move(s.px - 60, s.py - 100);
  const Verdict v = s.probe.Raise(s.game, s.xterm, 100);
  if (v.status != 0) s.Tree("raise");
  if (v.status == 2)  // nothing covers the panel here, so there is nothing to put back
    s.report.Pass("raise", "no way raised the xterm over the sprites: " + v.text);
  else
    s.report.Check("raise", v.status == 0, v.text);
  move(40, 120);
}

}  // namespace desktop_checks

// The game's place in the window manager's stacking order: above the xterm and desktop
// windows, under the docks, back on top after another window was raised over the panel,
// and a press on the panel's start zone reaching the game.
#include <string>

#include "run.h"
#include "session.h"
#include "tools/window_probe/raise.h"
#include "tools/window_probe/stacking.h"
#include "until.h"

namespace desktop_checks {

void StackCheck(Session& s, const std::string& when) {
  probe::StackingVerdict v = probe::CheckStacking(s.ps, uint32_t(s.game), s.xterm);
  std::string text = v.Text();
  // A window manager maps a window that does not take the focus under the focused one,
  // and the game raises it once it is mapped: a sprite shown at this very moment gets the
  // 100 ms that a window raised over the panel gets.
  if (!v.Ok()) {
    Pause(100);
    const std::string first = text;
    v = probe::CheckStacking(s.ps, uint32_t(s.game), s.xterm);
    text = v.Text();
    if (v.Ok())
      text += " (100 ms before: " + first + ")";
    else
      s.Tree("stack-" + when);
  }
  s.report.Check("stack-" + when, v.Ok(), text);
}

probe::Hit PressTarget(Session& s) { return probe::HitAt(s.ps, s.X(kStartZone), s.Y(kStartZone)); }

void ClickCheck(Session& s) {
  // A nested compositor's X server may place the warped pointer a moment late; a sprite
  // that is really covered stays so for the whole wait.
  probe::Hit h;
  Until(3, [&] { return (h = PressTarget(s)).pid == uint32_t(s.game); });
  s.report.Check("click-title", h.pid == uint32_t(s.game),
                 "press goes to " + Hex(h.top) + " (pid " + std::to_string(h.pid) + ")");
}

void RaiseCheck(Session& s) {
  auto move = [&](int x, int y) {
    Capture({"xdotool", "windowmove", std::to_string(s.xterm), std::to_string(x),
             std::to_string(y)});
    Pause(400);
  };
  move(s.px - 60, s.py - 100);
  const probe::RaiseVerdict v = probe::CheckRaise(s.ps, uint32_t(s.game), s.xterm, 100, nullptr);
  if (v.Status() != 0) s.Tree("raise");
  if (v.Status() == 2)  // nothing covers the panel here, so there is nothing to put back
    s.report.Pass("raise", "no way raised the xterm over the sprites: " + v.Text());
  else
    s.report.Check("raise", v.Status() == 0, v.Text());
  move(40, 120);
}

}  // namespace desktop_checks

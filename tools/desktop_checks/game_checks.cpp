// The game as a player meets it: the start panel standing on the floor line with its
// outline, a game started by a press and played to its end, started again after the
// dialogs, and the exit tile ending the program with status 0.
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {
namespace {

std::string Describe(const std::optional<xh::WindowRecord>& w) {
  if (!w) return "none";
  return Hex(w->id) + " " + std::to_string(w->box.x) + " " + std::to_string(w->box.y);
}

}  // namespace

bool PanelChecks(Session& s) {
  std::optional<xh::WindowRecord> panel;
  if (!Until(15, [&] { return (panel = s.x.Sized(s.game, kPanel)).has_value(); })) {
    s.report.Fail("floor", "no start panel appeared");
    s.Shot("no-panel");
    s.Tree("no-panel");
    return false;
  }
  s.panel = panel->id;
  s.px = panel->box.x;
  s.py = panel->box.y;
  // Every change of the window manager's client list, until the game's end.
  StartListing(s);
  const int bottom = s.py + kPanel.h;
  const int area = s.screen.area.y + s.screen.area.h;
  s.report.Check("floor", bottom == s.floor,
                 "panel bottom " + std::to_string(bottom) + ", " +
                     (s.expect.told ? "taskbar top " : "work area bottom ") +
                     std::to_string(s.floor) + " (" + std::to_string(bottom - s.floor) +
                     " px off; work area bottom " + std::to_string(area) + ")");
  Pause(500);  // its first paint, and the compositor's
  s.Shot("title");
  s.Tree("title");
  SpriteDrawnCheck(s, "drawn-title", kPanel, "start panel");

  // The outline as the X server holds it: the start panel shaped, and under a compositing
  // manager of the visual with alpha, so that nothing outside the outline is drawn.
  const long shaped = s.x.ShapedPixels(s.panel, kPanel), whole = long(kPanel.w) * kPanel.h;
  const int depth = s.x.Depth(s.panel);
  const xcb_window_t owner = probe::CompositingManager(s.ps);
  const std::string cm = owner ? Hex(owner) : "";
  s.report.Check("outline", shaped > 0 && shaped < whole && (cm.empty() || depth == 32),
                 std::to_string(shaped) + " of " + std::to_string(whole) +
                     " px in the shape, depth " + std::to_string(depth) + ", compositor " +
                     (cm.empty() ? "none" : cm));
  return true;
}

// A game: the rise, play until a bomb hits, the button's sink, the panel back.
void GamePlayed(Session& s) {
  StartCoverWatch(s);
  s.Press(kStartZone, 1);
  const long t1 = NowMs();
  if (Until(10, [&] { return s.Risen(); })) {
    Pause(200);
    const auto figure = s.x.Sized(s.game, kFigure);
    s.report.Pass("start", "the figure rose " + std::to_string(NowMs() - t1) +
                               " ms after the press to y " +
                               (figure ? std::to_string(figure->box.y) : "?") + " (floor - " +
                               std::to_string(kFigure.h) + " = " +
                               std::to_string(s.floor - kFigure.h) + ")");
    s.Shot("play");
    s.Tree("play");
    StackCheck(s, "play");
    TasklistCheck(s, "play");
    FocusCheck(s, "play");
    RingCheck(s, "play");
    DrawnCheck(s);
    SpriteDrawnCheck(s, "drawn-button", kButton, "push-button");
  } else {
    s.report.Fail("start", "no figure rose 10 s after a press (" +
                               Describe(s.x.Sized(s.game, kFigure)) + ")");
    s.Shot("no-start");
    s.Tree("no-start");
  }
  TakeCoverWatch(s);
}

void StartAgain(Session& s) {
  s.Press(kStartZone, 1);
  if (Until(10, [&] { return s.Risen(); })) {
    s.report.Pass("start-again", "the figure rose after the dialogs");
    Pause(300);
    WindowManagerReplacePlayCheck(s);
    WindowManagerStopCheck(s);
    Until(90, [&] { return s.PanelShown(); });
    if (s.replacedInPlay) s.replacedInPlay(s);
  } else {
    s.report.Fail("start-again", "no figure 10 s after a press (" + PressTarget(s).Text() + ")");
    s.Shot("no-start-again");
    s.Tree("no-start-again");
  }
}

void QuitCheck(Session& s) {
  Until(10, [&] { return s.PanelShown(); });
  Pause(300);
  s.Press(kExitTile, 1);
  const long t2 = NowMs();
  int status = -1;
  if (!Until(3, [&] { return Ended(s.game, &status); })) {
    s.report.Fail("quit", "still running 3 s after a click on the exit tile");
    s.Shot("no-quit");
    s.Tree("no-quit");
    return;
  }
  s.game = 0;
  s.report.Check("quit", status == 0,
                 "status " + std::to_string(status) + " after " + std::to_string(NowMs() - t2) +
                     " ms");
  TasklistAllCheck(s);
}

}  // namespace desktop_checks

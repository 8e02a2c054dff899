// The desktop matrix's checks on one desktop, already started on $DISPLAY: an xterm with
// the focus, then the real game, checked from the X server's side as a player meets it.
// Writes one line per check to OUT/checks.txt (report.h) and keeps its screenshots and
// logs in OUT; exits 1 if any check failed.
//
//   desktop_checks DESKTOP BUILD_DIR OUT UP_MS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

using namespace desktop_checks;

namespace {

std::string AreaText(const xh::Box& a) {
  return std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.w) + "," +
         std::to_string(a.h);
}

int Run(Session& s, long upMs) {
  s.screen = probe::ReadScreen(s.ps);  // a nested compositor's X server may differ
  s.expect = ReadExpected(s.screen);
  s.floor = s.expect.floor;
  const xcb_window_t cm = probe::CompositingManager(s.ps);
  s.report.Pass("desktop", "up in " + std::to_string(upMs) + " ms, work area " +
                               AreaText(s.screen.area) + ", compositor " +
                               (cm ? Hex(cm) : "none") + ", " + s.expect.Text());
  XtermCheck(s);
  // A rootless X server without an output display has no picture of the screen: the checks
  // of pixels are then skipped, and the outline check says what the server holds instead.
  s.ref = probe::Grab(s.ps, 0, 0, s.ps.X().Screen().width_in_pixels,
                      s.ps.X().Screen().height_in_pixels);
  if (s.pictures()) probe::WritePpm(s.File("ref.ppm").c_str(), s.ref);
  s.Shot("ref");

  s.game = Start({s.build + "/yokeyoke"}, s.File("game.log"), s.File("game.log"));
  if (!PanelChecks(s)) return 1;
  StackCheck(s, "title");
  ClickCheck(s);
  TasklistCheck(s, "title");
  FocusCheck(s, "title");
  RingCheck(s, "title");
  RaiseCheck(s);

  GamePlayed(s);
  Until(90, [&] { return s.PanelShown(); });
  Pause(300);
  // Back on the title after a game: nothing of the game's earlier windows (the balloon's
  // text, a shadow) is left on the screen where it played, left and right of the panel.
  RingCheck(s, "after-game", 400);

  DialogChecks(s);
  StackCheck(s, "after-dialog");
  DisturbanceChecks(s);
  WindowManagerReplaceTitleCheck(s);
  ActivateXterm(s);
  CompositingToggleCheck(s);
  ScaleChecks(s);
  SettingsScaleChecks(s);

  StartAgain(s);
  QuitCheck(s);
  CompletionChecks(s);
  return s.report.failures() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: desktop_checks DESKTOP BUILD_DIR OUT UP_MS\n");
    return 2;
  }
  Session s(argv[1], argv[2], argv[3]);
  if (!s.ps.Error().empty()) {
    s.report.Fail("display", s.ps.Error());
    return 1;
  }
  return Run(s, std::atol(argv[4]));
}

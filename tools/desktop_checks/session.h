// One desktop's run of the checks: what they share (the probe's displays, the input, the
// report, the game's process and its start panel, the xterm) and the groups of checks, in
// the order main.cpp runs them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <string>

#include "beside.h"
#include "cover_watch.h"
#include "expect.h"
#include "geometry.h"
#include "input.h"
#include "report.h"
#include "server.h"
#include "tools/window_probe/desktop_state.h"
#include "tools/window_probe/pictures.h"
#include "tools/window_probe/pointer.h"
#include "tools/window_probe/session.h"
#include "tools/window_probe/task_list.h"
#include "tools/window_probe/watch.h"

namespace desktop_checks {

struct Session {
  std::string desktop, build, out;
  const char* output;  // a nested compositor's output display, or null
  probe::Session ps;   // the probe's displays: windows read on one, input and pictures on the other
  Server x;
  Input input;
  Report report;
  probe::ScreenInfo screen;
  Expected expect;  // the taskbar and the primary monitor as the desktop's start tells them
  int floor = 0;    // where the panel must stand
  probe::Picture ref;        // the screen before the game; none where no picture can be read
  xcb_window_t xterm = 0;
  pid_t xtermPid = 0, game = 0;
  xcb_window_t panel = 0;
  // Destroyed by the checks themselves: the window manager may list them a moment after.
  std::vector<xcb_window_t> destroyed;
  std::pair<long, long> wmStopped{};  // when the checks stopped the window manager (NowMs)
  std::vector<pid_t> wmReplacements;  // window managers the checks started over the running one
  std::function<void(Session&)> replacedInPlay;  // what to check once the title is back
  long listingStart = 0;
  int px = 0, py = 0;  // the start panel's place
  std::unique_ptr<Beside<probe::TaskListing>> listing;
  std::unique_ptr<Beside<std::optional<CoverWatch>>> coverWatch;
  std::optional<CoverWatch> crash;  // the first game's looks at the cover

  Session(std::string desktop, std::string build, std::string out);
  ~Session();  // ends what it started
  std::string File(const std::string& name) const { return out + "/" + name; }
  bool pictures() const { return ref.w > 0; }
  // The panel's points a player presses.
  int X(Offset o) const { return px + o.dx; }
  int Y(Offset o) const { return py + o.dy; }
  void Press(Offset o, int button) { input.Click(X(o), Y(o), button); }
  // Kept beside a failure: the stacking as the probe and xwininfo see it, a screenshot.
  void Tree(const std::string& when);
  void Shot(const std::string& name) const;
  bool HasFocus();
  bool PanelShown();
  bool Risen();  // the figure above the floor line
};

// The groups of checks, each in its own file.
bool XtermCheck(Session& s);  // xterm_checks.cpp
void ActivateXterm(Session& s);
void FocusCheck(Session& s, const std::string& when);
bool PanelChecks(Session& s);  // game_checks.cpp: floor, outline
void StackCheck(Session& s, const std::string& when);  // stacking_checks.cpp
probe::Hit PressTarget(Session& s);  // where a press on the start zone goes
void ClickCheck(Session& s);
void RaiseCheck(Session& s);
void TasklistCheck(Session& s, const std::string& when);  // tasklist_checks.cpp
void StartListing(Session& s);
void TasklistAllCheck(Session& s);
void RingCheck(Session& s, const std::string& when, int margin = 20);  // picture_checks.cpp
void DrawnCheck(Session& s);                                           // picture_checks.cpp
void SpriteDrawnCheck(Session& s, const std::string& check, Size size,
                      const std::string& what);                          // picture_checks.cpp
void StartCoverWatch(Session& s);  // cover_checks.cpp
void TakeCoverWatch(Session& s);    // once the first game has ended
void CompletionChecks(Session& s);  // a game won, then the cover-* lines
void GamePlayed(Session& s);    // game_checks.cpp: start, and the checks in play
void DialogChecks(Session& s);  // dialog_checks.cpp: dialog-frame, dialog
void WindowManagerStopCheck(Session& s);  // wm_stop_checks.cpp: in play
void WindowManagerReplaceTitleCheck(Session& s);  // wm_replace_checks.cpp
void WindowManagerReplacePlayCheck(Session& s);   // in play; its title part once back
void DisturbanceChecks(Session& s);  // disturbance_checks.cpp: moved, unmapped, destroyed
void CompositingToggleCheck(Session& s);  // compositing_checks.cpp: a round, where KWin composites
void ScaleChecks(Session& s);  // scale_checks.cpp: Xft.dpi changed on the title and in play
void SettingsScaleChecks(Session& s);  // the settings manager's Xft/DPI changed on the title
void StartAgain(Session& s);    // game_checks.cpp
void QuitCheck(Session& s);

}  // namespace desktop_checks

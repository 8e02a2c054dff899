// One desktop's run of the checks: what they share (the probe, the input, the report, the
// game's process and its start panel, the xterm) and the groups of checks, in the order
// main.cpp runs them.
#pragma once

#include <sys/types.h>

#include <string>

#include "geometry.h"
#include "input.h"
#include "probe.h"
#include "report.h"
#include "server.h"

namespace desktop_checks {

struct Session {
  std::string desktop, build, out;
  Server x;  // reads, on $DISPLAY
  Probe probe;
  Input input;  // the pointer and keys, on the display that shows the desktop
  Report report;
  ScreenRecord screen;
  int floor = 0;            // the work area's bottom edge, where the panel stands
  bool bottomPanel = false;  // a taskbar under the floor line
  bool pictures = true;      // the screen's picture can be read
  xcb_window_t xterm = 0;
  pid_t xtermPid = 0, game = 0, lister = 0, watcher = 0;
  xcb_window_t panel = 0;
  int px = 0, py = 0;  // the start panel's place

  Session(std::string desktop, std::string build, std::string out);
  ~Session();  // ends what it started
  std::string File(const std::string& name) const { return out + "/" + name; }
  // The panel's points a player presses.
  int X(Offset o) const { return px + o.dx; }
  int Y(Offset o) const { return py + o.dy; }
  void Press(Offset o, int button) { input.Click(X(o), Y(o), button); }
  // Kept beside a failure: the stacking as the probe and xwininfo see it, a screenshot.
  void Tree(const std::string& when) const;
  void Shot(const std::string& name) const;
  bool HasFocus();
  bool PanelShown();
  bool Risen();  // the figure above the floor line
};

// Whether a probe started beside the game has written "watching" to FILE: it looks now.
bool Watching(const std::string& file);

// The groups of checks, each in its own file.
bool XtermCheck(Session& s);  // xterm_checks.cpp
void ActivateXterm(Session& s);
void FocusCheck(Session& s, const std::string& when);
bool PanelChecks(Session& s);                    // game_checks.cpp: floor, outline
void StackCheck(Session& s, const std::string& when);  // stacking_checks.cpp
Hit PressTarget(const Session& s);  // where a press on the start zone goes
void ClickCheck(Session& s);
void RaiseCheck(Session& s);
void TasklistCheck(Session& s, const std::string& when);  // tasklist_checks.cpp
void StartListing(Session& s);
void TasklistAllCheck(Session& s);
void RingCheck(Session& s, const std::string& when, int margin = 20);  // picture_checks.cpp
void StartStripWatch(Session& s);
void StripCheck(Session& s);
void GamePlayed(Session& s);   // game_checks.cpp: start, and the checks in play
void DialogChecks(Session& s);  // dialog_checks.cpp: dialog-frame, dialog
void StartAgain(Session& s);   // game_checks.cpp
void QuitCheck(Session& s);

}  // namespace desktop_checks

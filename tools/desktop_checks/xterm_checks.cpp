// An ordinary window with the focus, away from where the game plays: the xterm that the
// stacking, raise and focus checks measure the game against.
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {
namespace {

void Activate(const Session& s) {
  Capture({"xdotool", "windowactivate", "--sync", std::to_string(s.xterm)});
}

}  // namespace

bool XtermCheck(Session& s) {
  s.xtermPid = Start({"xterm", "-name", "matrixterm", "-geometry", "50x8+40+120", "-e", "sh",
                      "-c", "sleep 100000"},
                     s.File("xterm.log"), s.File("xterm.log"));
  Until(10, [&] { return (s.xterm = s.x.ByInstance("matrixterm")) != 0; });
  Activate(s);
  // The shell starts in its overview; headless, the keys reach only XWayland's clients.
  if (s.desktop == "gnome-headless") {
    Capture({"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
             "/org/gnome/Shell", "--method", "org.freedesktop.DBus.Properties.Set",
             "org.gnome.Shell", "OverviewActive", "<false>"});
    Pause(1000);
    Activate(s);
  } else if (s.desktop.rfind("gnome-", 0) == 0) {
    s.input.Key(kKeyEscape);
  }
  const bool focused = Until(5, [&] { return s.HasFocus(); });
  if (!focused) s.report.Fail("xterm", "did not get the focus");
  Pause(1000);  // animations of a new window
  return focused;
}

void FocusCheck(Session& s, const std::string& when) {
  const xcb_window_t f = probe::Focus(s.ps);
  s.report.Check("focus-" + when, s.HasFocus(),
                 "focus " + Hex(f) + " (xterm " + std::to_string(s.xterm) + ")");
}

void ActivateXterm(Session& s) {
  Activate(s);
  Until(3, [&] { return s.HasFocus(); });
}

}  // namespace desktop_checks

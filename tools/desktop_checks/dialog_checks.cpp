// The menu's first item, the version dialog, closed with Return; five times, the start
// panel taking a press after each. The first dialog's frame: what the window asks and what
// the window manager allows.
#include <optional>
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {
namespace {

const std::string kDialogTitle = "バージョン情報";

std::optional<xcb_window_t> Dialog(Session& s) {
  for (const xh::WindowRecord& w : s.x.Windows(s.game)) {
    const std::string& t = w.title;
    if (w.mapped && t.size() >= kDialogTitle.size() &&
        t.compare(t.size() - kDialogTitle.size(), kDialogTitle.size(), kDialogTitle) == 0)
      return w.id;
  }
  return std::nullopt;
}

// openbox offers a minimise on every window but a menu or a toolbar whatever it asks: there
// only what the dialog asks and the rest must hold.
bool OwnMinimise(const std::string& desktop) {
  return desktop.rfind("openbox-", 0) == 0 || desktop == "picom" || desktop == "xcompmgr";
}

void FrameCheck(Session& s, xcb_window_t dialog) {
  Pause(300);
  s.Shot("dialog");
  const Verdict v = s.probe.Frame(dialog);
  if (v.status == 0)
    s.report.Pass("dialog-frame", v.text);
  else if (v.status == 3 && OwnMinimise(s.desktop))
    s.report.Pass("dialog-frame", v.text + " (the minimise the window manager's own)");
  else
    s.report.Fail("dialog-frame", v.text);
  // The frame as the screen shows it, with a margin, for a look.
  if (const auto b = s.x.TopBox(dialog))
    Capture({"convert", s.File("dialog.png"), "-crop",
             std::to_string(b->w + 40) + "x" + std::to_string(b->h + 40) + "+" +
                 std::to_string(b->x - 20) + "+" + std::to_string(b->y - 20),
             "+repage", s.File("dialog-frame.png")});
}

// One round; empty when it went through, else what went wrong.
std::string Round(Session& s, int round) {
  const std::string n = "round " + std::to_string(round) + ": ";
  s.Press(kStartZone, 3);
  if (!Until(3, [&] { return s.probe.Grabbed(); })) return n + "no menu";
  Pause(200);
  s.input.Key(kKeyDown);
  s.input.Key(kKeyReturn);
  std::optional<xcb_window_t> d;
  if (!Until(5, [&] { return (d = Dialog(s)).has_value(); })) return n + "no dialog";
  if (round == 1) FrameCheck(s, *d);
  Until(3, [&] { return s.x.Focus() == *d; });
  s.input.Key(kKeyReturn);
  if (!Until(5, [&] { return !Dialog(s); })) return n + "Return did not close the dialog";
  Until(3, [&] { return s.PanelShown(); });
  Pause(300);
  const Hit h = PressTarget(s);
  if (h.pid != s.game) {
    const std::string why = n + "a press on the panel goes to " + Hex(h.window) + " (pid " +
                            (h.line.empty() ? "?" : std::to_string(h.pid)) + "); " +
                            s.probe.Stacking(s.game, s.xterm).text;
    s.Tree("dialog-" + std::to_string(round));
    s.Shot("dialog-" + std::to_string(round));
    return why;
  }
  return "";
}

}  // namespace

void DialogChecks(Session& s) {
  constexpr int kRounds = 5;
  std::string why;
  for (int round = 1; round <= kRounds && why.empty(); ++round) why = Round(s, round);
  s.report.Check("dialog", why.empty(),
                 why.empty() ? "5 of 5 opened and closed, the panel clickable after each" : why);
}

}  // namespace desktop_checks

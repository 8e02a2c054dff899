// The menu's first item, the version dialog, closed with Return; five times, the start
// panel taking a press after each. The first dialog's frame: what the window asks and what
// the window manager allows.
#include <optional>
#include <string>

#include "run.h"
#include "session.h"
#include "tools/window_probe/frame.h"
#include "tools/window_probe/stacking.h"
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

size_t Shown(Session& s) {
  size_t n = 0;
  for (const xh::WindowRecord& w : s.x.Windows(s.game)) n += w.mapped;
  return n;
}

// openbox offers a minimise on every window but a menu or a toolbar whatever it asks: there
// only what the dialog asks and the rest must hold.
bool OwnMinimise(const std::string& desktop) {
  return desktop.rfind("openbox-", 0) == 0 || desktop.rfind("dual-", 0) == 0 ||
         desktop == "picom" || desktop == "xcompmgr" || desktop == "lxqt" || desktop == "lxde";
}

void FrameCheck(Session& s, xcb_window_t dialog) {
  Pause(300);
  s.Shot("dialog");
  const std::optional<probe::FrameReport> f = probe::ReadFrame(s.ps, dialog);
  const std::string text = f ? f->Text() : "the dialog is gone";
  const int status = f ? f->Status() : 1;
  if (status == 0)
    s.report.Pass("dialog-frame", text);
  else if (status == 3 && OwnMinimise(s.desktop))
    s.report.Pass("dialog-frame", text + " (the minimise the window manager's own)");
  else
    s.report.Fail("dialog-frame", text);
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
  // The menu is seen as one more window of the game's: asking whether the keyboard is
  // grabbed takes the grab for a moment, and a menu that tried then went without it.
  const size_t before = Shown(s);
  s.Press(kStartZone, 3);
  if (!Until(8, [&] { return Shown(s) > before; })) {
    // A menu that opens late would hold the game in its loop through every later check.
    if (Until(5, [&] { return Shown(s) > before; })) Pause(300), s.input.Key(kKeyEscape);
    return n + "no menu";
  }
  Pause(300);  // the menu's own grab of the keyboard
  s.input.Key(kKeyDown);
  s.input.Key(kKeyReturn);
  std::optional<xcb_window_t> d;
  if (!Until(5, [&] { return (d = Dialog(s)).has_value(); })) return n + "no dialog";
  if (round == 1) FrameCheck(s, *d);
  Until(3, [&] { return probe::Focus(s.ps) == *d; });
  s.input.Key(kKeyReturn);
  if (!Until(5, [&] { return !Dialog(s); })) return n + "Return did not close the dialog";
  Until(3, [&] { return s.PanelShown(); });
  Pause(300);
  const probe::Hit h = PressTarget(s);
  if (h.pid != uint32_t(s.game)) {
    const std::string why = n + "a press on the panel goes to " + Hex(h.top) + " (pid " +
                            std::to_string(h.pid) + "); " +
                            probe::CheckStacking(s.ps, uint32_t(s.game), s.xterm).Text();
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

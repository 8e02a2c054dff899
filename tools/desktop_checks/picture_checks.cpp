// What the screen shows next to the game's outlines: no pixel darker than before the game
// in a ring around each sprite (shadows, stale pixels), and nothing of a sprite drawn over
// the taskbar's strip while the figure rises and sinks behind it.
#include <cstdio>
#include <fstream>
#include <string>

#include "run.h"
#include "session.h"
#include "tools/window_probe/ring.h"
#include "until.h"

namespace desktop_checks {
namespace {

void ToPng(const std::string& ppm, const std::string& png) { Capture({"convert", ppm, png}); }

}  // namespace

void RingCheck(Session& s, const std::string& when, int margin) {
  const std::string check = "shadow-" + when;
  if (!s.pictures()) return s.report.Skip(check, "no picture of the screen");
  // A nested compositor draws the pointer into its output: out of the way first.
  if (s.output) {
    s.input.MoveTo(s.screen.w - 1, s.screen.h / 2);
    Pause(200);
  }
  const std::string ppm = s.File("ring-" + when + ".ppm"), raw = ppm + ".raw.ppm";
  const auto r = probe::CountRing(s.ps, uint32_t(s.game), s.ref, margin, ppm.c_str());
  if (!r || r->darker != 0) {
    ToPng(ppm, s.File("ring-" + when + ".png"));
    ToPng(raw, s.File("ring-" + when + "-raw.png"));
  }
  std::remove(ppm.c_str());
  std::remove(raw.c_str());
  if (!r) return s.report.Fail(check, "no picture of the screen now");
  s.report.Check(check, r->darker == 0,
                 std::to_string(r->darker) + " px darker (by up to " + std::to_string(r->worst) +
                     ") around " + std::to_string(r->sprites) + " sprites");
}

void StartStripWatch(Session& s) {
  if (!s.bottomPanel || !s.pictures()) return;
  const pid_t game = s.game;
  const xcb_window_t panel = s.panel;
  const xh::Box strip{0, s.floor, s.screen.w, s.screen.h - s.floor};
  const std::string ppm = s.File("strip-worst.ppm");
  s.watch = std::make_unique<Beside<std::optional<probe::StripWatch>>>(
      s.output, [=](probe::Session& ps, void (*watching)()) {
        return probe::WatchStrip(ps, uint32_t(game), panel, strip.x, strip.y, strip.w, strip.h,
                                 90000, ppm.c_str(), watching);
      });
}

void StripCheck(Session& s) {
  if (!s.watch) {
    s.report.Skip("strip", s.pictures() ? "no panel at the bottom" : "no picture of the screen");
    Until(90, [&] { return s.PanelShown(); });
    return;
  }
  const std::optional<probe::StripWatch> w = s.watch->Take();
  const std::string ppm = s.File("strip-worst.ppm");
  if (w && w->worst != 0) ToPng(ppm, s.File("strip-worst.png"));
  std::remove(ppm.c_str());
  if (!w) return s.report.Fail("strip", "no picture of the strip");
  std::ofstream(s.File("watch.txt")) << w->Text() << '\n';
  if (!w->hidden) return s.report.Skip("strip", "no game started (the panel never hid)");
  s.report.Check("strip", w->worst == 0,
                 std::to_string(w->worst) + " sprite px in the panel's strip (worst look at " +
                     std::to_string(w->worstMs) + " ms of " + std::to_string(w->looks) +
                     " looks)");
}

}  // namespace desktop_checks

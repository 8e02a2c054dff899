// What the screen shows next to the game's outlines: no pixel darker than before the game
// in a ring around each sprite (shadows, stale pixels), and nothing of a sprite drawn over
// the taskbar's strip while the figure rises and sinks behind it.
#include <cstdio>
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {
namespace {

void ToPng(const std::string& ppm, const std::string& png) { Capture({"convert", ppm, png}); }

}  // namespace

void RingCheck(Session& s, const std::string& when, int margin) {
  const std::string check = "shadow-" + when;
  if (!s.pictures) return s.report.Skip(check, "no picture of the screen");
  // A nested compositor draws the pointer into its output: out of the way first.
  if (s.input.nested()) {
    s.input.MoveTo(s.screen.w - 1, s.screen.h / 2);
    Pause(200);
  }
  const std::string ppm = s.File("ring-" + when + ".ppm"), raw = ppm + ".raw.ppm";
  const auto r = s.probe.Ring(s.game, s.File("ref.ppm"), margin, ppm);
  if (!r || r->darker != 0) {
    ToPng(ppm, s.File("ring-" + when + ".png"));
    ToPng(raw, s.File("ring-" + when + "-raw.png"));
  }
  std::remove(ppm.c_str());
  std::remove(raw.c_str());
  if (!r) return s.report.Fail(check, "the ring was not measured");
  s.report.Check(check, r->darker == 0,
                 std::to_string(r->darker) + " px darker (by up to " + std::to_string(r->worst) +
                     ") around " + std::to_string(r->sprites) + " sprites");
}

void StartStripWatch(Session& s) {
  if (!s.bottomPanel || !s.pictures) return;
  const xh::Box strip{0, s.floor, s.screen.w, s.screen.h - s.floor};
  s.watcher = s.probe.StartWatch(s.game, s.panel, strip, 90000, s.File("strip-worst.ppm"),
                                 s.File("watch.txt"), s.File("watch.err"));
  Until(5, [&] { return Watching(s.File("watch.err")); });
}

void StripCheck(Session& s) {
  if (!s.watcher) {
    s.report.Skip("strip", s.pictures ? "no panel at the bottom" : "no picture of the screen");
    Until(90, [&] { return s.PanelShown(); });
    return;
  }
  Until(100, [&] { return Ended(s.watcher, nullptr); });
  s.watcher = 0;
  const WatchResult w = Probe::ReadWatch(s.File("watch.txt"));
  if (w.worst != 0) ToPng(s.File("strip-worst.ppm"), s.File("strip-worst.png"));
  std::remove(s.File("strip-worst.ppm").c_str());
  if (!w.read) return s.report.Fail("strip", "the watch of the strip wrote nothing");
  if (!w.rest.empty()) return s.report.Skip("strip", "no game started " + w.rest);
  s.report.Check("strip", w.worst == 0,
                 std::to_string(w.worst) + " sprite px in the panel's strip (worst look at " +
                     std::to_string(w.atMs) + " ms of " + std::to_string(w.looks) + " looks)");
}

}  // namespace desktop_checks

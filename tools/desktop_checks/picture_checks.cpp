// What the screen shows next to the game's outlines: no pixel darker than before the game
// in a ring around each sprite (shadows, stale pixels).
#include <cstdio>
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

}  // namespace desktop_checks

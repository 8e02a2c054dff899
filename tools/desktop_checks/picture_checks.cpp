// What the screen shows of the game: the standing figure drawn where the X server holds it,
// and no pixel darker than before the game in a ring around each sprite (shadows, stale
// pixels).
#include <cstdio>
#include <optional>
#include <string>

#include "run.h"
#include "session.h"
#include "geometry.h"
#include "tools/window_probe/ring.h"
#include "until.h"

namespace desktop_checks {
namespace {

void ToPng(const std::string& ppm, const std::string& png) { Capture({"convert", ppm, png}); }

// The figure's pixels are black: one is drawn where the screen shows black over a
// background that was not.
struct Drawn {
  int black = 0, seen = 0;  // black over a lighter background; pixels of such background
};

Drawn CountDrawn(Session& s, const xh::Box& b) {
  Drawn d;
  const probe::Picture p = probe::Grab(s.ps, b.x, b.y, b.w, b.h);
  if (p.w != b.w || p.h != b.h) return d;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      const int rx = b.x + x, ry = b.y + y;
      if (rx < 0 || ry < 0 || rx >= s.ref.w || ry >= s.ref.h || s.ref.Sum(rx, ry) < 90) continue;
      ++d.seen;
      d.black += p.Sum(x, y) < 30;
    }
  return d;
}

}  // namespace

// A sprite the X server holds mapped but the screen never shows (one not repainted after it
// was hidden and shown again) passes every check of the server's side. Composited KWin
// fades a new window in over a second or so.
void DrawnCheck(Session& s) {
  if (!s.pictures()) return s.report.Skip("drawn-play", "no picture of the screen");
  Drawn d;
  std::optional<xh::WindowRecord> figure;
  const bool drawn = Until(5, [&] {
    figure = s.x.Sized(s.game, kFigure);
    if (!figure) return false;
    d = CountDrawn(s, figure->box);
    return d.black >= 60;
  });
  const std::string text = std::to_string(d.black) + " black pixels in the figure's box, of " +
                           std::to_string(d.seen) + " over a lighter background";
  if (!drawn && d.seen < 400)
    return s.report.Skip("drawn-play", "the background is as dark as the figure: " + text);
  s.report.Check("drawn-play", drawn, text);
  if (!drawn) s.Shot("no-drawn-play");
}

void RingCheck(Session& s, const std::string& when, int margin) {
  const std::string check = "shadow-" + when;
  if (!s.pictures()) return s.report.Skip(check, "no picture of the screen");
  // A nested compositor draws the pointer into its output: out of the way first.
  if (s.output) {
    s.input.MoveTo(s.screen.w - 1, s.screen.h / 2);
    Pause(200);
  }
  const std::string ppm = s.File("ring-" + when + ".ppm"), raw = ppm + ".raw.ppm";
  // Enlightenment's shelf pager draws the xterm's moves in the taskbar strip.
  const auto r = probe::CountRing(s.ps, uint32_t(s.game), s.ref, margin, ppm.c_str(),
                                  s.expect.taskbar);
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

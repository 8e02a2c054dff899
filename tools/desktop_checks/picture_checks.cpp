// What the screen shows of the game: the standing figure, the start panel and the push-button
// drawn where the X server holds them, and no pixel darker than before the game in a ring around each sprite (shadows, stale
// pixels).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "run.h"
#include "session.h"
#include "geometry.h"
#include "tools/common/xcb/shape.h"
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

// The pixels inside the window's outline that differ clearly from the background before the
// game: a sprite of several colours differs over any background in a good part of them.
struct Changed {
  int changed = 0, inside = 0;
};

Changed CountChanged(Session& s, xcb_window_t w, const xh::Box& b) {
  Changed c;
  const auto rects = xh::ShapeRects(s.ps.X(), w);
  // Only what lies on the screen: a sprite's window may reach past its edge, its outline
  // cut at the work area's.
  const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
  const int x1 = std::min(b.x + b.w, s.ref.w), y1 = std::min(b.y + b.h, s.ref.h);
  if (!rects || x1 <= x0 || y1 <= y0) return c;
  const probe::Picture p = probe::Grab(s.ps, x0, y0, x1 - x0, y1 - y0);
  if (p.w != x1 - x0 || p.h != y1 - y0) return c;
  for (const xcb_rectangle_t& r : *rects)
    for (int ry = std::max(y0, b.y + r.y); ry < std::min(y1, b.y + r.y + r.height); ++ry)
      for (int rx = std::max(x0, b.x + r.x); rx < std::min(x1, b.x + r.x + r.width); ++rx) {
        ++c.inside;
        int d = 0;
        for (int k = 0; k < 3; ++k)
          d += std::abs(int(p.rgb[p.At(rx - x0, ry - y0) + k]) - int(s.ref.rgb[s.ref.At(rx, ry) + k]));
        c.changed += d >= 60;
      }
  return c;
}

// Where the game sends a sprite cut at the floor the size of its part (under XWayland), the
// sprite whose last rows lie below the floor is that much shorter.
std::optional<xh::WindowRecord> SizedOrCut(Session& s, Size size) {
  if (std::optional<xh::WindowRecord> w = s.x.Sized(s.game, size)) return w;
  for (int h = size.h - 1; h > 0; --h)
    if (std::optional<xh::WindowRecord> w = s.x.Sized(s.game, {size.w, h}); w && w->box.y + h == s.floor) return w;
  return std::nullopt;
}

}  // namespace

// A sprite mapped but never shown passes every check of the server's side; which sprite it
// is depends on the window system's fault, so the panel and the button are looked at too.
void SpriteDrawnCheck(Session& s, const std::string& check, Size size, const std::string& what) {
  if (!s.pictures()) return s.report.Skip(check, "no picture of the screen");
  Changed c;
  std::optional<xh::WindowRecord> w;
  const long t0 = NowMs();
  const bool drawn = Until(5, [&] {
    w = SizedOrCut(s, size);
    if (!w) return false;
    c = CountChanged(s, w->id, w->box);
    return c.inside > 0 && c.changed * 4 >= c.inside;
  });
  if (!w) return s.report.Fail(check, "no " + what + " shown");
  // Mapped with an empty outline, the game's own way of showing none of it (all of it
  // outside the work area): nothing to look at.
  if (c.inside == 0)
    return s.report.Skip(check, "the " + what + "'s outline holds no pixel on the screen, in " +
                                    std::to_string(NowMs() - t0) + " ms");
  s.report.Check(check, drawn,
                 std::to_string(c.changed) + " of " + std::to_string(c.inside) + " px inside the " +
                     what + "'s outline changed from the background (a quarter needed), in " +
                     std::to_string(NowMs() - t0) + " ms");
  if (!drawn) s.Shot("no-" + check);
}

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

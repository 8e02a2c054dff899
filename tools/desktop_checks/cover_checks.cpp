// Nothing of a sprite over the taskbar or off the primary monitor: the real game's first
// game (its rise, the bombs, the burst when one hits, the push-button's sink) watched from
// the title until the start panel is back, then a game won by goal_run for the figure's own
// sink at the completion. One line a moment, and one for every look of both games.
#include <fstream>
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {
namespace {

// goal_run puts the figure this many pixels short of the goal: a walk of 15 passes.
constexpr const char* kNearPx = "1";

std::unique_ptr<Beside<std::optional<CoverWatch>>> Watch(Session& s, pid_t game,
                                                         const std::string& ppm) {
  CoverPlace at;
  at.strip = s.expect.taskbar.value_or(xh::Box{});
  at.primary = s.expect.primary;
  at.screen = s.expect.screen;
  at.floor = s.floor;
  at.pictures = s.pictures();
  return std::make_unique<Beside<std::optional<CoverWatch>>>(
      s.output, [=](probe::Session& ps, void (*watching)()) {
        return WatchCover(ps, uint32_t(game), at, 90000, ppm, watching);
      });
}

void Verdicts(Session& s, const CoverWatch& w) {
  const bool pics = s.pictures();
  for (int m = 0; m < kMoments; ++m) {
    const CoverTally& t = w.moments[m];
    std::string text = t.Text(pics), missing;
    if (t.looks == 0) missing = "no look caught it";
    if (m == kBurst) {
      text += ", " + std::to_string(w.floorBursts) + " with a particle at the floor";
      if (t.looks && !w.floorBursts) missing = "no look caught a particle at the floor";
    }
    if (m == kSinking) {
      text += ", " + std::to_string(w.figureSinks) + " of the figure itself";
      if (t.looks && !w.figureSinks) missing = "no look caught the figure sinking";
    }
    const std::string name = std::string("cover-") + kMomentNames[m];
    // A window manager keeps its clients on the work area: managed sprites never cross the
    // floor, so there is no such moment to look at, only the looks of every other.
    if (!missing.empty() && w.managed && t.Clean() && m != kFlight)
      s.report.Skip(name, missing + ", the window manager keeping the managed sprites above the floor: " + text);
    else if (!missing.empty())
      s.report.Fail(name, missing + ": " + text);
    else
      s.report.Check(name, t.Clean(), text);
  }
  s.report.Check("cover-all", w.all.Clean() && w.back,
                 w.all.Text(pics) + (w.back ? "" : " (the start panel did not come back)"));
}

void KeepWorst(Session& s, const std::string& ppm) {
  std::ifstream f(ppm);
  const std::string name = ppm.substr(ppm.rfind('/') + 1);
  if (f.good()) Capture({"convert", ppm, s.File("cover-" + name.substr(0, name.rfind('.')) + ".png")});
  std::remove(ppm.c_str());
}

}  // namespace

void StartCoverWatch(Session& s) { s.coverWatch = Watch(s, s.game, s.File("crash.ppm")); }

void TakeCoverWatch(Session& s) {
  if (s.coverWatch) s.crash = s.coverWatch->Take();
  s.coverWatch.reset();
  if (!s.crash || s.crash->all.stripShot == 0) std::remove(s.File("crash.ppm").c_str());
  else KeepWorst(s, s.File("crash.ppm"));
  Until(90, [&] { return s.PanelShown(); });
}

void CompletionChecks(Session& s) {
  // The pointer, left on the exit tile, is drawn over the new start panel's floor by a
  // compositor that draws it into the screen: it is put where no sprite of the game goes.
  const xh::Box& p = s.expect.primary;
  s.input.MoveTo(p.x + p.w / 2, p.y + p.h / 3);
  const pid_t won = Start({s.build + "/tools/goal_run/goal_run", kNearPx}, s.File("goal_run.log"),
                          s.File("goal_run.log"));
  const std::string ppm = s.File("completion.ppm");
  auto watch = Watch(s, won, ppm);
  const std::optional<CoverWatch> completion = watch->Take();
  Stop(won);
  if (!completion || completion->all.stripShot == 0) std::remove(ppm.c_str());
  else KeepWorst(s, ppm);
  if (!s.crash && !completion) {
    s.report.Fail("cover-all", "no look at either game");
    return;
  }
  CoverWatch both = s.crash.value_or(CoverWatch{});
  if (completion) both.Merge(*completion);
  else s.report.Fail("completion", "goal_run showed no window (" + s.File("goal_run.log") + ")");
  if (completion && !completion->back)
    s.report.Fail("completion", "goal_run's game did not come back to the title");
  Verdicts(s, both);
}

}  // namespace desktop_checks

// The desktop's scale changed while the game runs, as a settings panel changes it: Xft.dpi
// in the root's resource database, 96 -> 192 -> 96, and the settings manager's Xft/DPI. On
// the title the next pass shows the start panel at the new whole scale k (k times its size,
// its outline the catalogue's in blocks of k, on the floor line); in play the round
// finishes at the old scale and the new one comes with the title's return.
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "session.h"
#include "tools/window_probe/shape_checks.h"
#include "until.h"

namespace desktop_checks {
namespace {

// mutter loses the first press on a sprite made a moment before (an open fault, seen with
// no change of scale too): a press waits this long after the panel is made again.
constexpr int kSettleMs = 1500;

Size Times(Size s, int k) { return {s.w * k, s.h * k}; }

// The floor line at scale k: the work area's edge rounded down the screen to a whole
// logical pixel, so that a sprite goes under the taskbar rather than float above it.
int FloorAt(const Session& s, int k) { return (s.floor + k - 1) / k * k; }

void SetDpi(int dpi) {
  Capture({"sh", "-c", "echo 'Xft.dpi: " + std::to_string(dpi) + "' | xrdb -nocpp -merge"});
}

std::optional<int> Dpi() {
  std::istringstream in(Capture({"xrdb", "-query"}).text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Xft.dpi:", 0) == 0) return std::atoi(line.c_str() + 8);
  return std::nullopt;
}

// The catalogue's outlines of a W x H sprite at scale k, each cut where the game cuts it:
// the rows whose top lies at or below the work area's edge are not shown.
std::vector<std::string> Catalogue(const Session& s, Size logical, int k, int top) {
  std::istringstream in(Capture({s.build + "/tools/outline_catalogue/outline_catalogue",
                                 std::to_string(logical.w), std::to_string(logical.h)})
                            .text);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream rows(line);
    std::string kind, index, row, kept;
    rows >> kind >> index;
    while (rows >> row)
      if (top + std::atoi(row.c_str()) * k < s.floor) kept += (kept.empty() ? "" : " ") + row;
    out.push_back(kept);
  }
  return out;
}

// The start panel shown at scale k on the floor line, its shape the catalogue's.
struct PanelAt {
  std::optional<xh::WindowRecord> w;
  std::string why;
};
PanelAt PanelAtScale(Session& s, int k) {
  PanelAt p;
  const Size size = Times(kPanel, k);
  p.w = s.x.Sized(s.game, size);
  // Where the game sends a sprite cut at the floor the size of its part, the panel whose
  // last rows lie below the floor at this scale is that much shorter.
  const int below = FloorAt(s, k) - s.floor;
  const bool shorter = !p.w && below > 0 && (p.w = s.x.Sized(s.game, {size.w, size.h - below}));
  if (!p.w) {
    p.why = "no start panel of " + std::to_string(size.w) + "x" + std::to_string(size.h);
    return p;
  }
  const int bottom = p.w->box.y + p.w->box.h + (shorter ? below : 0);
  if (bottom != FloorAt(s, k)) {
    p.why = "panel bottom " + std::to_string(bottom) + ", floor " + std::to_string(FloorAt(s, k));
    return p;
  }
  const probe::Outline o = probe::OutlineOf(s.ps, p.w->id, k, s.floor);
  if (o.status != 0) {
    p.why = "its shape in blocks of " + std::to_string(k) + ": " + o.text;
    return p;
  }
  bool known = false;
  for (const std::string& c : Catalogue(s, kPanel, k, p.w->box.y)) known = known || c == o.text;
  if (!known) p.why = "its shape is none of the catalogue's outlines at scale " + std::to_string(k);
  return p;
}

// Waits for the panel at scale k; the check's verdict says how long it took.
std::optional<xh::WindowRecord> Expect(Session& s, const std::string& name, const std::string& what,
                                       int k, long t0, int seconds = 5) {
  PanelAt p;
  if (Until(seconds, [&] { return (p = PanelAtScale(s, k)).why.empty(); })) {
    s.report.Pass(name, what + ", the panel at scale " + std::to_string(k) + " on the floor line " +
                            std::to_string(NowMs() - t0) + " ms later, shaped as the catalogue's");
    return p.w;
  }
  s.report.Fail(name, what + ", after " + std::to_string(seconds) + " s " + p.why + " (Xft.dpi now " +
                          std::to_string(Dpi().value_or(0)) + ")");
  std::ofstream(s.File("resources-" + name + ".txt")) << Capture({"xrdb", "-query"}).text;
  s.Shot("no-" + name);
  s.Tree("no-" + name);
  return std::nullopt;
}

// The desktop's own resources loaded again, and the panel found in its place at scale 1.
void Restore(Session& s, const std::string& saved, const std::string& name) {
  Capture({"xrdb", "-nocpp", "-load", saved});
  if (!Until(10, [&] {
        const auto w = s.x.Sized(s.game, kPanel);
        if (w) s.panel = w->id;
        return w && w->box.x == s.px && w->box.y == s.py;
      }))
    s.report.Fail(name, "the panel not back in its place after the desktop's own resources were loaded again");
  Pause(kSettleMs);  // the next check presses the panel made again
}

// A settings manager the check drives: xsettingsd, which publishes its file's settings and
// reads it again on SIGHUP, and writes no resources, so that only its list tells the scale.
class Manager {
 public:
  explicit Manager(Session& s) : s_(s), file_(s.File("xsettingsd.conf")) {}
  ~Manager() {
    if (pid_ > 0) Stop(pid_);
  }
  bool Publish(int dpi) {
    std::ofstream(file_) << "Xft/DPI " << dpi * 1024 << "\n";
    if (pid_ > 0) return kill(pid_, SIGHUP) == 0;
    pid_ = Start({"xsettingsd", "-c", file_}, s_.File("xsettingsd.log"), s_.File("xsettingsd.log"));
    return pid_ > 0;
  }

 private:
  Session& s_;
  std::string file_;
  pid_t pid_ = -1;
};

void XfconfDpi(const std::string& value) {
  Capture({"xfconf-query", "-c", "xsettings", "-p", "/Xft/DPI", "-n", "-t", "int", "-s", value});
}

}  // namespace

// The desktop's settings manager publishes a new Xft/DPI: xfce's through its own settings
// store, as its settings panel changes it; elsewhere one the check starts, on a desktop
// that has none (icewm). The panel at the new scale within a second each way.
void SettingsScaleChecks(Session& s) {
  if (s.desktop != "xfce" && s.desktop != "icewm")
    return s.report.Skip("scale-settings", "the settings manager's scale is changed on xfce and icewm");
  const std::string before = s.File("resources-before-settings.txt");
  std::ofstream(before) << Capture({"xrdb", "-query"}).text;
  const std::optional<int> resources = Dpi();
  std::optional<Manager> started;
  auto publish = [&](int dpi) {
    if (s.desktop == "xfce") return XfconfDpi(std::to_string(dpi));
    if (!started) started.emplace(s);
    started->Publish(dpi);
  };
  const std::string how = s.desktop == "xfce" ? "xfsettingsd's Xft/DPI (set through xfconf)"
                                              : "xsettingsd's Xft/DPI";
  if (s.desktop == "icewm") {
    publish(96);  // a manager comes at the scale the desktop has: nothing is made again
    Pause(500);
  }
  long t0 = NowMs();
  publish(192);
  if (Expect(s, "scale-settings", how + " 96 -> 192 on the title", 2, t0, 1)) {
    Pause(300);
    s.Shot("scale-settings");
  }
  // Only the manager's list told it: the resources are as they were.
  if (s.desktop == "icewm" && Dpi() != resources)
    s.report.Fail("scale-settings", "xsettingsd changed the resources' Xft.dpi");
  t0 = NowMs();
  publish(96);
  Expect(s, "scale-settings-back", how + " 192 -> 96 on the title", 1, t0, 1);
  if (s.desktop == "xfce") Capture({"xfconf-query", "-c", "xsettings", "-p", "/Xft/DPI", "-r"});
  started.reset();  // the manager gone: the desktop's scale is the resources' again
  Restore(s, before, "scale-settings-back");
}

void ScaleChecks(Session& s) {
  const std::string before = s.File("resources-before.txt");
  std::ofstream(before) << Capture({"xrdb", "-query"}).text;
  SetDpi(192);
  Pause(300);
  if (Dpi() != 192) {
    s.report.Skip("scale-title", "the desktop's settings daemon writes Xft.dpi back (" +
                                     std::to_string(Dpi().value_or(0)) + " after 192 was merged)");
    Capture({"xrdb", "-nocpp", "-load", before});
    return;
  }
  long t0 = NowMs();
  if (Expect(s, "scale-title", "Xft.dpi 96 -> 192 on the title", 2, t0)) {
    Pause(300);  // its first paint, and the compositor's
    s.Shot("scale-title");
  }
  t0 = NowMs();
  SetDpi(96);
  Expect(s, "scale-title-back", "Xft.dpi 192 -> 96 on the title", 1, t0);

  // A round begun at scale 2, the desktop back at 96 dpi while it plays: a round costs
  // seconds, so it is played on one desktop of each kind of sprite only (past the window
  // manager; managed by a compositing one; managed by mutter, which loses early presses).
  if (s.desktop != "icewm" && s.desktop != "kwin" && s.desktop != "mutter") {
    s.report.Skip("scale-play", "a round at a new scale is played on icewm, kwin and mutter");
    return Restore(s, before, "scale-title-back");
  }
  SetDpi(192);
  const std::optional<xh::WindowRecord> big = Expect(s, "scale-play-start", "Xft.dpi 96 -> 192 again", 2, NowMs());
  if (big) {
    const int x = big->box.x + kStartZone.dx * 2, y = big->box.y + kStartZone.dy * 2;
    Until(3, [&] { return probe::HitAt(s.ps, x, y).pid == uint32_t(s.game); });
    Pause(kSettleMs);
    const Size figure = Times(kFigure, 2);
    auto rises = [&] {
      return Until(5, [&] {
        const auto f = s.x.Sized(s.game, figure);
        return f && f->box.y <= FloorAt(s, 2) - figure.h;
      });
    };
    s.input.Click(x, y, 1);
    bool risen = rises();
    // A press lost all the same is not this check's fault: it presses once more, and says so.
    const bool again = !risen;
    if (again) {
      s.input.Click(x, y, 1);
      risen = rises();
    }
    SetDpi(96);
    int looks = 0, small = 0;
    while (risen && s.x.Sized(s.game, figure) && looks < 600) {
      ++looks;
      if (s.x.Sized(s.game, kFigure)) ++small;
      Pause(100);
    }
    const std::string play = risen ? "the round begun at scale 2, Xft.dpi 192 -> 96 in play: the figure " +
                                         std::to_string(figure.w) + "x" + std::to_string(figure.h) +
                                         " through " + std::to_string(looks) + " looks, " +
                                         std::to_string(small) + " of them with one of 32x32" +
                                         (again ? " (the first press was lost: a second started it)" : "")
                                   : "no figure of 64x64 rose after a press at scale 2";
    if (!risen || small > 0) {
      s.report.Fail("scale-play", play);
      s.Shot("no-scale-play");
    } else {
      Expect(s, "scale-play", play, 1, NowMs(), 60);  // the burst, the sink, the title
    }
  } else {
    SetDpi(96);
  }
  Restore(s, before, "scale-play");
}

}  // namespace desktop_checks

// The session's shared helpers: what is kept beside a failure, and the conditions that
// several checks wait for.
#include "session.h"

#include <cstdlib>
#include <fstream>

#include "run.h"
#include "tools/window_probe/stacking.h"

namespace desktop_checks {

Session::Session(std::string desktopName, std::string buildDir, std::string outDir)
    : desktop(std::move(desktopName)),
      build(std::move(buildDir)),
      out(std::move(outDir)),
      output(std::getenv("WINDOW_PROBE_OUTPUT")),
      ps(output),
      x(ps.X()),
      input(ps.Out()),
      report(out + "/checks.txt") {
  if (output && !*output) output = nullptr;
}

// The game first, so that the looks beside it end with it.
Session::~Session() {
  if (!Stop(game)) report.Fail("teardown", "the game did not end within 5 s of SIGTERM; killed");
  Stop(xtermPid);
  for (pid_t p : wmReplacements)
    if (!Stop(p)) report.Info("teardown", "window manager " + std::to_string(p) + " killed: not ended 5 s after SIGTERM");
}

void Session::Tree(const std::string& when) {
  std::ofstream tree(File("tree-" + when + ".txt"));
  const std::vector<probe::Level> st = probe::Stack(ps);
  for (auto it = st.rbegin(); it != st.rend(); ++it) tree << probe::TreeLine(*it) << '\n';
  std::ofstream(File("xwininfo-" + when + ".txt"))
      << Capture({"xwininfo", "-root", "-children"}).text << '\n';
}

void Session::Shot(const std::string& name) const {
  Capture({"import", "-window", "root", File(name + ".png")}, output ? output : "");
}

bool Session::HasFocus() { return x.Top(probe::Focus(ps)) == x.Top(xterm); }

// The panel may have been made again (a new window manager of the other kind): once its
// window is gone, the one of its size is the panel.
bool Session::PanelShown() {
  const auto w = x.Window(game, panel);
  if (w) return w->mapped;
  const auto again = x.Sized(game, kPanel);
  if (again) panel = again->id;
  return again.has_value();
}

bool Session::Risen() {
  const auto figure = x.Sized(game, kFigure);
  return figure && figure->box.y <= floor - kFigure.h;
}

}  // namespace desktop_checks

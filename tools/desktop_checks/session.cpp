// The session's shared helpers: what is kept beside a failure, and the conditions that
// several checks wait for.
#include "session.h"

#include <fstream>

#include "run.h"

namespace desktop_checks {

Session::Session(std::string desktopName, std::string buildDir, std::string outDir)
    : desktop(std::move(desktopName)),
      build(std::move(buildDir)),
      out(std::move(outDir)),
      probe(build + "/tools/window_probe/window_probe"),
      report(out + "/checks.txt") {}

Session::~Session() {
  for (pid_t p : {watcher, lister, game, xtermPid}) Stop(p);
}

void Session::Tree(const std::string& when) const {
  probe.DumpTree(File("tree-" + when + ".txt"));
  Output x = Capture({"xwininfo", "-root", "-children"});
  std::ofstream(File("xwininfo-" + when + ".txt")) << x.text << '\n';
}

void Session::Shot(const std::string& name) const {
  Capture({"import", "-window", "root", File(name + ".png")}, input.display());
}

bool Session::HasFocus() { return x.Top(x.Focus()) == x.Top(xterm); }

bool Session::PanelShown() {
  const auto w = x.Window(game, panel);
  return w && w->mapped;
}

bool Session::Risen() {
  const auto figure = x.Sized(game, kFigure);
  return figure && figure->box.y <= floor - kFigure.h;
}

bool Watching(const std::string& file) {
  std::ifstream err(file);
  for (std::string line; std::getline(err, line);)
    if (line.find("watching") != std::string::npos) return true;
  return false;
}

}  // namespace desktop_checks

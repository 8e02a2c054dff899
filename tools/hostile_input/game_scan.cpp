// One read of the whole tree; the class is the toolkit's (the program's name).
#include "game_scan.h"

#include <algorithm>

#include "tools/common/xcb/tree.h"
#include "tools/common/xcb/window_record.h"
#include "tools/desktop_checks/geometry.h"

namespace hostile {

std::string GameScan::Text() const {
  std::string t = std::to_string(pids.size()) + " processes (";
  for (size_t i = 0; i < pids.size(); ++i) t += (i ? " " : "") + std::to_string(pids[i]);
  return t + "), " + std::to_string(panels) + " start panels shown";
}

GameScan ScanGames(xh::Connection& x, const std::string& instance) {
  GameScan scan;
  for (const xh::WindowRecord& r : xh::Records(x, xh::AllWindows(x))) {
    if (r.instance != instance) continue;
    // A record with pid 0 is not listed, though its window can still count as a panel below; a
    // process with several windows is listed once.
    if (r.pid && std::find(scan.pids.begin(), scan.pids.end(), r.pid) == scan.pids.end())
      scan.pids.push_back(r.pid);
    // Size alone decides, so two such mapped windows of one process make panels 2 while pids holds
    // a single entry.
    if (r.mapped && r.box.w == desktop_checks::kPanel.w && r.box.h == desktop_checks::kPanel.h)
      ++scan.panels;
  }
  return scan;
}

}  // namespace hostile

// The task list: none of the game's windows listed without the skip-taskbar state, at a
// moment and at every change of the window manager's client list until the game's end.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "session.h"
#include "until.h"

namespace desktop_checks {

void TasklistCheck(Session& s, const std::string& when) {
  const std::vector<xcb_window_t> listed = probe::TaskListEntries(s.ps, uint32_t(s.game));
  s.report.Check("tasklist-" + when, listed.empty(),
                 probe::ClientsText(listed) + " listed without skip-taskbar");
}

void StartListing(Session& s) {
  const pid_t game = s.game;
  s.listingStart = NowMs();
  s.listing = std::make_unique<Beside<probe::TaskListing>>(
      s.output, [game](probe::Session& ps, void (*watching)()) {
        return probe::FollowTaskList(ps, game, 200000, watching);
      });
}

// Once the game has ended, and the listing with it.
void TasklistAllCheck(Session& s) {
  const probe::TaskListing& l = s.listing->Take();
  const std::string text = l.Text();
  std::ofstream(s.File("listing.txt")) << text << '\n';
  // The first few entries, a line each after the counts, on one line.
  std::istringstream lines(text);
  std::string line, first;
  std::getline(lines, line);
  for (int i = 0; i < 3 && std::getline(lines, line); ++i) first += (i ? ";" : "") + line;
  // A window the game closed while the window manager was stopped stays listed until it
  // runs again.
  const auto whileStopped = [&](long ms) {
    const long at = s.listingStart + ms;
    return s.wmStopped.first != 0 && at >= s.wmStopped.first && at <= s.wmStopped.second + 2000;
  };
  const bool goneOurs = std::any_of(l.goneIds.begin(), l.goneIds.end(), [&](const probe::TaskListing::Gone& g) {
    return std::find(s.destroyed.begin(), s.destroyed.end(), g.id) == s.destroyed.end() && !whileStopped(g.ms);
  });
  s.report.Check("tasklist-all", l.shown == 0 && !goneOurs,
                 std::to_string(l.shown) + " listed, " + std::to_string(l.gone) +
                     " listed once gone, in " + std::to_string(l.changes) +
                     " changes of the client list" + (first.empty() ? "" : ": " + first));
}

}  // namespace desktop_checks

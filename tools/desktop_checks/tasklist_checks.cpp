// The task list: none of the game's windows listed without the skip-taskbar state, at a
// moment and at every change of the window manager's client list until the game's end.
#include <string>

#include "run.h"
#include "session.h"
#include "until.h"

namespace desktop_checks {

void TasklistCheck(Session& s, const std::string& when) {
  const ClientsResult c = s.probe.Clients(s.game);
  s.report.Check("tasklist-" + when, c.unlisted == 0, c.text + " listed without skip-taskbar");
}

void StartListing(Session& s) {
  s.lister = s.probe.StartListing(s.game, 200000, s.File("listing.txt"), s.File("listing.err"));
  Until(5, [&] { return Watching(s.File("listing.err")); });
}

// Once the game has ended and the listing with it.
void TasklistAllCheck(Session& s) {
  Until(210, [&] { return Ended(s.lister, nullptr); });
  s.lister = 0;
  const ListingResult r = Probe::ReadListing(s.File("listing.txt"));
  std::string listed;
  for (size_t i = 0; i < r.listed.size() && i < 3; ++i) listed += (i ? ";" : "") + r.listed[i];
  s.report.Check("tasklist-all", r.shown == 0 && r.gone == 0,
                 std::to_string(r.shown) + " listed, " + std::to_string(r.gone) +
                     " listed once gone, in " + std::to_string(r.changes) +
                     " changes of the client list" + (listed.empty() ? "" : ": " + listed));
}

}  // namespace desktop_checks

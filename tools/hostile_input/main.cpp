// Hostile input on the desktop already started on $DISPLAY, for SECONDS: the real game is
// started, pressed, dragged and asked to close from a generator seeded by SEED (drawn and
// printed when not given), started again whenever it ends, and at the end quit by its exit
// tile. One line per check goes to OUT/checks.txt (tools/desktop_checks/report.h), each
// process's numbers to OUT/lives.txt; exits 1 if any check failed.
//
//   hostile_input BUILD_DIR OUT SECONDS [SEED]
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "actions.h"
#include "game_life.h"
#include "game_scan.h"
#include "pointer_check.h"
#include "tools/common/xcb/properties.h"
#include "tools/common/xcb/tree.h"
#include "tools/desktop_checks/geometry.h"
#include "tools/desktop_checks/report.h"
#include "tools/desktop_checks/run.h"
#include "tools/desktop_checks/server.h"
#include "tools/desktop_checks/until.h"
#include "tools/window_probe/desktop_state.h"

using namespace desktop_checks;

namespace {

// The toolkit names the game's windows' class after the program.
const char kInstance[] = "yokeyoke";
const std::string kDialogTitle = "バージョン情報";

struct Run {
  std::string build, out;
  probe::Session ps{std::getenv("WINDOW_PROBE_OUTPUT")};
  Input input{ps.Out()};
  Server x{ps.X()};
  Report report;
  std::mt19937_64 rng;
  hostile::Actions actions{ps, input, rng};
  hostile::Flatness flat;
  std::vector<hostile::GameLife> lives;
  bool running = false;  // lives.back() is the game's process now

  // What the run found, each kept with its first occurrence.
  long pointerChecks = 0, frozen = 0, twoGames = 0, leftBehind = 0, badEnds = 0;
  std::string frozenText, twoGamesText, leftText, badEndText, firstFrozenAfter;
  bool stillHeld = false;
  std::string desktopHeldText;
  std::map<std::string, long> endedBy;

  Run(std::string b, std::string o, uint64_t seed)
      : build(std::move(b)), out(std::move(o)), report(out + "/checks.txt"), rng(seed) {
    actions.build = build;
    movesLog.open(out + "/moves.log");
  }

  hostile::GameLife& Game() { return lives.back(); }

  bool StartGame() {
    hostile::GameLife life;
    life.pid = Start({build + "/yokeyoke"}, out + "/game.log", out + "/game.log");
    life.startMs = NowMs();
    lives.push_back(life);
    running = true;
    std::optional<xh::WindowRecord> panel;
    if (Until(15, [&] { return (panel = x.Sized(Game().pid, kPanel)).has_value(); })) {
      WarmUp(*panel);
      return true;
    }
    report.Fail("start", "no start panel 15 s after the game's start (pid " +
                             std::to_string(Game().pid) + ")");
    Stop(Game().pid);
    running = false;
    return false;
  }

  // The version dialog opened and closed through the menu, then a game started: what a
  // process draws once is drawn before its memory is first measured (Flatness).
  void WarmUp(const xh::WindowRecord& panel) {
    const int zx = panel.box.x + kStartZone.dx, zy = panel.box.y + kStartZone.dy;
    Pause(300);
    input.Click(zx, zy, 3);
    if (Until(3, [&] { return probe::KeyboardGrabbed(ps); })) {
      Pause(200);
      input.Key(kKeyDown);
      input.Key(kKeyReturn);
      if (Until(3, [&] { WatchWarmUp(); return Game().dialogMs != 0; })) {
        Pause(300);
        input.Key(kKeyReturn);
      }
    }
    Until(3, [&] { return x.Sized(Game().pid, kPanel).has_value() && !probe::KeyboardGrabbed(ps); });
    Pause(300);
    input.Click(zx, zy, 1);
    Until(3, [&] { WatchWarmUp(); return Game().playedMs != 0; });
    Log("warm-up: dialog " + std::string(Game().dialogMs ? "shown" : "not shown") + ", game " +
        (Game().playedMs ? "started" : "not started"));
  }

  // The pointer free for another client; where it is not, whether the game's end frees it.
  bool PointerFree(const std::string& when) {
    ++pointerChecks;
    hostile::PointerState p = hostile::CheckPointer(ps, input, 3);
    if (p.free) return true;
    std::string text = when + ": " + p.text;
    if (!running) {  // held with no game running: the desktop's own
      stillHeld = true;
      desktopHeldText = text;
      return false;
    }
    {
      Game().endedBy = "SIGTERM once the pointer was held";
      kill(Game().pid, SIGTERM);  // the session's end, a polite close
      Until(5, [&] { return desktop_checks::Ended(Game().pid, nullptr); });
      const hostile::PointerState after = hostile::CheckPointer(ps, input, 3);
      text += after.free ? "; free once the game ended"
                         : "; still held after the game ended (" + after.text + ")";
      // Held on after the game's windows are gone: a grab of the desktop's own (a shell's
      // overview, a panel's menu), not the game's. Nothing more can be pressed: the run stops.
      stillHeld = !after.free;
      if (stillHeld) {
        desktopHeldText = text;
        return false;
      }
    }
    ++frozen;
    if (frozenText.empty()) frozenText = text;
    std::fprintf(stderr, "hostile_input: pointer not free, %s\n", text.c_str());
    return false;
  }

  // Its status, nothing of it left on the server, and the pointer free after it.
  void AtEnd(int status) {
    hostile::GameLife& g = Game();
    running = false;
    g.status = status;
    g.endMs = NowMs();
    ++endedBy[g.endedBy.empty() ? "a press (the menu's exit or the exit tile)" : g.endedBy];
    if (status != 0 && badEnds++ == 0)
      badEndText = "pid " + std::to_string(g.pid) + " ended with status " +
                   std::to_string(status) + (g.endedBy.empty() ? "" : " after " + g.endedBy);
    if (!Until(3, [&] { return x.Windows(g.pid).empty(); }) && leftBehind++ == 0)
      leftText = std::to_string(x.Windows(g.pid).size()) + " windows of pid " +
                 std::to_string(g.pid) + " 3 s after its end";
  }

  // The window manager's check window, gone when it has crashed or quit.
  xcb_window_t wmCheck = 0;
  std::string wmGone;
  std::ofstream movesLog;
  long t0 = NowMs();
  std::string lastMove;

  void WatchWindowManager() {
    xh::Connection& c = ps.X();
    const std::vector<uint32_t> v =
        xh::Values32(c, c.Root(), c.Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    const xcb_window_t now = v.empty() ? 0 : v[0];
    const bool alive = now && xh::Geometry(c, now).has_value();
    if (!wmCheck) wmCheck = alive ? now : 0;
    else if ((!alive || now != wmCheck) && wmGone.empty())
      wmGone = "the window manager's check window gone " + std::to_string((NowMs() - t0) / 1000) +
               " s into the run, the last move " + lastMove;
  }

  void Log(const std::string& move) {
    lastMove = move;
    // Flushed at once: the last line must be there when a window manager or the game dies.
    movesLog << (NowMs() - t0) << ' ' << move << std::endl;
  }

  // The figure (a game played) and the version dialog: the one-time growths of a process.
  void WatchWarmUp() {
    hostile::GameLife& g = Game();
    if (g.playedMs && g.dialogMs) return;
    for (const xh::WindowRecord& r : x.Windows(g.pid)) {
      if (!r.mapped) continue;
      if (!g.playedMs && r.box.w == kFigure.w && r.box.h == kFigure.h) g.playedMs = NowMs();
      if (!g.dialogMs && r.title.find(kDialogTitle) != std::string::npos) g.dialogMs = NowMs();
    }
  }

  void Scan() {
    WatchWindowManager();
    if (running) WatchWarmUp();
    const hostile::GameScan scan = hostile::ScanGames(ps.X(), kInstance);
    if ((scan.pids.size() > 1 || scan.panels > 1) && twoGames++ == 0) twoGamesText = scan.Text();
  }

  void Play(long seconds) {
    const long end = NowMs() + seconds * 1000;
    // A close every 150 s on average, so that processes live long enough to be measured;
    // TARO_HOSTILE_CLOSE_S sets another mean, for a run aimed at the polite closes.
    const char* mean = std::getenv("TARO_HOSTILE_CLOSE_S");
    std::exponential_distribution<double> closeGap(1.0 / (1000.0 * (mean ? std::atof(mean) : 150.0)));
    long nextClose = NowMs() + long(closeGap(rng)), nextSample = 0, nextScan = 0,
         nextPointer = NowMs() + 10000;
    while (NowMs() < end) {
      if (!running && !StartGame()) return;
      int status = 0;
      if (desktop_checks::Ended(Game().pid, &status)) {
        AtEnd(status);
        if (!PointerFree("after pid " + std::to_string(Game().pid) + "'s end") && stillHeld) return;
        continue;
      }
      const long now = NowMs();
      if (now >= nextSample) {
        Game().Sample();
        nextSample = now + 2000;
      }
      if (now >= nextScan) {
        Scan();
        nextScan = now + 1000;
      }
      if (now >= nextPointer) {
        if (!PointerFree("in play") && stillHeld) return;
        nextPointer = NowMs() + 10000;
        continue;
      }
      if (now >= nextClose) {
        const std::string close = actions.Close(Game().pid);
        Log(close);
        WatchWindowManager();
        Game().endedBy = close.substr(0, close.find(" on "));
        nextClose = now + long(closeGap(rng));
        Pause(200);
        continue;
      }
      const std::string move = actions.Play(Game().pid);
      Log(move);
      WatchWindowManager();  // after each move, so that the move that ended it is named
      // Seen at the move that froze it, not at the next look 10 s later.
      std::string where;
      if (!hostile::MotionSeen(ps, input, &where)) {
        Log("frozen after " + move + ": " + where);
        if (firstFrozenAfter.empty()) firstFrozenAfter = move;
        if (!PointerFree("after " + move) && stillHeld) return;
        nextPointer = NowMs() + 10000;
      }
    }
  }

  // The version dialog, if a press left it open, closed with Return as its default button
  // takes it (Escape does nothing there): while it is up the exit tile takes no press.
  void CloseDialog() {
    auto dialog = [&]() -> xcb_window_t {
      for (const xh::WindowRecord& r : x.Windows(Game().pid))
        if (r.mapped && r.title.find(kDialogTitle) != std::string::npos) return r.id;
      return 0;
    };
    for (int i = 0; i < 3; ++i) {
      const xcb_window_t d = dialog();
      if (!d) return;
      xcb_set_input_focus(ps.X().Get(), XCB_INPUT_FOCUS_POINTER_ROOT, d, XCB_CURRENT_TIME);
      ps.X().Sync();
      Pause(200);
      input.Key(kKeyReturn);
      Until(2, [&] { return !dialog(); });
    }
  }

  // The run's end: the game quit by its exit tile once the title is back.
  void Quit() {
    // A close sent just before the input stopped may have ended the game meanwhile.
    if (int status = 0; running && desktop_checks::Ended(Game().pid, &status)) AtEnd(status);
    if (!running && !StartGame()) return;
    PointerFree("at the end");
    if (!running) return;
    std::optional<xh::WindowRecord> panel;
    if (!Until(90, [&] { return (panel = x.Sized(Game().pid, kPanel)).has_value(); })) {
      report.Fail("quit", "no start panel 90 s after the input stopped");
      return;
    }
    CloseDialog();
    Pause(300);
    Game().Sample();
    Game().endedBy = "the exit tile";
    input.Click(panel->box.x + kExitTile.dx, panel->box.y + kExitTile.dy, 1);
    const long t0 = NowMs();
    int status = -1;
    if (!Until(5, [&] { return desktop_checks::Ended(Game().pid, &status); })) {
      report.Fail("quit", "still running 5 s after a click on the exit tile");
      Stop(Game().pid);
      running = false;
      return;
    }
    report.Check("quit", status == 0,
                 "the exit tile: status " + std::to_string(status) + " after " +
                     std::to_string(NowMs() - t0) + " ms");
    AtEnd(status);
    PointerFree("after the exit tile");
  }

  void Verdicts(long seconds) {
    std::ofstream livesFile(out + "/lives.txt"), samplesFile(out + "/samples.txt");
    for (const hostile::GameLife& g : lives)
      for (const hostile::ProcessSample& s : g.samples)
        samplesFile << g.pid << ' ' << (s.ms - g.startMs) << ' ' << s.rssKb << ' ' << s.fds << '\n';
    int judged = 0, notFlat = 0;
    long worstRss = 0;
    int worstFds = 0;
    std::string notFlatText;
    for (const hostile::GameLife& g : lives) {
      livesFile << g.Text(flat) << ", status " << g.status << ", ended by "
                << (g.endedBy.empty() ? "a press" : g.endedBy) << '\n';
      const std::optional<bool> f = g.Flat(flat);
      if (!f) continue;
      ++judged;
      worstRss = std::max(worstRss, g.Growth(flat).first);
      worstFds = std::max(worstFds, g.Growth(flat).second);
      if (!*f && notFlat++ == 0) notFlatText = g.Text(flat);
    }
    std::string moves;
    long total = 0;
    for (const auto& [name, n] : actions.Counts()) {
      moves += (moves.empty() ? "" : ", ") + name + " " + std::to_string(n);
      total += n;
    }
    std::ofstream(out + "/moves.txt") << moves << '\n';
    std::string ends;
    for (const auto& [by, n] : endedBy) ends += (ends.empty() ? "" : ", ") + std::to_string(n) + " by " + by;
    report.Info("moves", std::to_string(total) + " in " + std::to_string(seconds) + " s (" +
                             out + "/moves.txt)");
    report.Info("lives", std::to_string(lives.size()) + " processes; " + ends);
    report.Check("exit", badEnds == 0,
                 badEnds ? std::to_string(badEnds) + " ends not status 0, first: " + badEndText
                         : "every end status 0");
    report.Check("left-behind", leftBehind == 0,
                 leftBehind ? leftText : "no window left after any of the ends");
    report.Check("window-manager", wmGone.empty(),
                 wmGone.empty() ? "up through the run" : wmGone);
    report.Check("pointer", frozen == 0,
                 std::to_string(pointerChecks) + " checks, " + std::to_string(frozen) +
                     " not free" + (frozen ? ", first: " + frozenText : "") +
                     (firstFrozenAfter.empty() ? "" : "; first frozen right after " + firstFrozenAfter));
    if (!desktopHeldText.empty())
      report.Skip("desktop-grab", "the run stopped, the pointer held by the desktop itself: " +
                                      desktopHeldText);
    report.Check("one-game", twoGames == 0,
                 twoGames ? std::to_string(twoGames) + " scans saw two games, first: " + twoGamesText
                          : "one game and one start panel at most in every scan");
    report.Check("second-copy", actions.secondCopyFault.empty(),
                 actions.secondCopyFault.empty() ? "every second copy ended at once with status 0"
                                                 : actions.secondCopyFault);
    if (judged == 0) {
      report.Skip("flat", "no process lived a minute past its warm-up (30 s, a game and the "
                          "version dialog shown)");
      return;
    }
    report.Check("flat", notFlat == 0,
                 std::to_string(judged) + " of " + std::to_string(lives.size()) +
                     " processes lived long enough; worst growth " + std::to_string(worstRss) +
                     " kB RSS, " + std::to_string(worstFds) + " fds (tolerance " +
                     std::to_string(flat.rssKb) + " kB, " + std::to_string(flat.fds) + ")" +
                     (notFlat ? "; not flat: " + notFlatText : ""));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: hostile_input BUILD_DIR OUT SECONDS [SEED]\n");
    return 2;
  }
  const uint64_t seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10)
                                  : (uint64_t(std::random_device{}()) << 32) | std::random_device{}();
  const long seconds = std::atol(argv[3]);
  Run run(argv[1], argv[2], seed);
  std::printf("hostile_input: seed %llu\n", static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  if (!run.ps.Error().empty()) {
    run.report.Fail("display", run.ps.Error());
    return 1;
  }
  run.report.Info("seed", std::to_string(seed));
  run.Play(seconds);
  run.Quit();
  if (run.running) Stop(run.Game().pid);
  run.Verdicts(seconds);
  return run.report.failures() > 0 ? 1 : 0;
}

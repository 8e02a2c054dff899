/*
 * Plays runs of the game, from power-on to shutdown and reset, on a headless backend with a
 * simulated user until enough games are finished. PlayRun sets up a desktop and a clock, then
 * calls Pass until the game quits or the target is met. During a pass the backend's pump calls
 * back into the Soak object, which checks the invariants and lets the user act; further checks
 * follow once the pass returns. Failures travel as exceptions to RunSoak, which prints the summary
 * and sets the exit code.
 */
#include "soak.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "failure.h"
#include "game/main_loop.h"
#include "invariants.h"
#include "platform/api.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "rng.h"
#include "screens.h"
#include "tests/support/reset.h"
#include "user.h"

namespace soak {
namespace {

using plat::headless::HeadlessBackend;

// The longest games, a skilled player's, last some ten thousand passes; a pass that runs a
// script pumps a few hundred times. Far past these the game is stuck.
constexpr uint64_t kMaxGamePasses = 2'000'000;
constexpr uint64_t kMaxPumpsPerPass = 100'000;
constexpr double kRearrangeChance = 0.5;  // after a game, another taskbar or screen

struct Totals {
  uint64_t runs = 0, games = 0, goals = 0, passes = 0, virtualMs = 0, rearranged = 0;
};

// Hours are not cut at a day: 90,061,000 ms gives "25:01:01".
std::string Clock(uint64_t ms) {
  char buf[48];
  const uint64_t s = ms / 1000;
  std::snprintf(buf, sizeof buf, "%" PRIu64 ":%02u:%02u", s / 3600, unsigned(s / 60 % 60),
                unsigned(s % 60));
  return buf;
}

class Soak {
 public:
  explicit Soak(const Options& o) : options_(o), rng_(o.seed), hb_(), user_(hb_, rng_) {
    plat::InstallBackend(&hb_);
    taro::ResetGameState();
    // The invariants are checked before the user's turn, so a break is reported before new input
    // is added to it. The limit counts pumps since passPumps_, which Pass sets just before it runs
    // the loop.
    hb_.onPump = [this] {
      if (hb_.PumpCount() - passPumps_ > kMaxPumpsPerPass) Fail("a pass does not end");
      check::Always(hb_);
      user_.OnPump();
    };
    hb_.onModal = [this] { user_.OnModal(); };
  }

  void Play() {
    while (totals_.games < options_.games) PlayRun();
  }

  const Totals& Result() const { return totals_; }
  std::string LastMessageBox() const {
    return hb_.MessageBoxes().empty() ? "" : hb_.MessageBoxes().back().text;
  }
  const User& Player() const { return user_; }

  // A failed soak leaves through std::_Exit and does not get here.
  ~Soak() { plat::InstallBackend(nullptr); }

 private:
  void PlayRun() {
    ++totals_.runs;
    g_where.run = totals_.runs;
    g_where.runPass = 0;
    Configure(PickScreen(rng_, options_.openBands));
    // The tick counter a program finds at its start; now and then just before its wrap.
    const uint32_t tick =
        rng_.Chance(0.25) ? 0xFFFFFFFFu - rng_.Below(120'000) : uint32_t(rng_.Next());
    // In the first case at most 119,999 ticks are left before the wrap, so the run can cross it.
    hb_.SetTickCount(tick);
    Trail("run " + std::to_string(totals_.runs) + ": " + g_where.desktop + ", tick " +
          std::to_string(tick));
    user_.BeginRun();
    // The backend's count runs on from one run to the next; only the difference tells whether this
    // run opened a menu and so leaves its owner loaded.
    const uint64_t menusBefore = hb_.MenusOpened();

    bool quit = false, inGame = false;
    uint64_t gamePasses = 0;
    while (!quit) {
      const std::string_view before = Pass(quit);
      // A game lasts from a pass that began in kInit to the first one that ends in kResetScr. It
      // counts as a goal only if that last pass began in kComplete.
      if (before == taro::kInit) {
        inGame = true;
        gamePasses = 0;
        user_.BeginGame();
      }
      if (inGame && ++gamePasses > kMaxGamePasses) Fail("a game does not end");
      if (inGame && taro::sScene == taro::kResetScr) {
        inGame = false;
        ++totals_.games;
        if (before == taro::kComplete) ++totals_.goals;
        // This ends the run without the game having quit; the shutdown below serves both ways out.
        if (totals_.games >= options_.games) break;
        if (rng_.Chance(kRearrangeChance)) {
          ++totals_.rearranged;
          Configure(Rearrange(rng_, hb_.Config(), options_.openBands));
          Trail("pass " + std::to_string(g_where.pass) + ": " + g_where.desktop);
        }
      }
    }
    // The loop took "END", or enough games are played: what the program would do next.
    taro::Shutdown();
    check::AfterShutdown(hb_, hb_.MenusOpened() != menusBefore);
    // The shutdown's leftovers have to be checked before this reset, after which no window may be
    // left.
    taro::ResetGameState();
    check::AfterReset(hb_);
  }

  void Configure(const plat::headless::ScreenConfig& c) {
    hb_.Configure(c);
    g_where.desktop = Describe(c);
  }

  // One pass of the real loop and every check after it; returns the scene it began in.
  std::string_view Pass(bool& quit) {
    ++g_where.pass;
    ++g_where.runPass;
    ++totals_.passes;
    const std::string_view before = taro::sScene;
    const uint32_t t0 = hb_.TickCount();
    passPumps_ = hb_.PumpCount();
    taro::RunPass(quit);
    // The 32-bit subtraction stays right when the counter wraps within the pass: from 0xFFFFFFF0
    // to 0x10 is 32 ms.
    totals_.virtualMs += uint32_t(hb_.TickCount() - t0);
    hb_.ClearSleeps();

    check::AfterPass(hb_, before);
    user_.SettleDialog();
    if (hb_.MenusOpened() != user_.MenusExpected())
      Fail(std::to_string(hb_.MenusOpened()) + " menus opened for " +
           std::to_string(user_.MenusExpected()) + " right presses on the start zone");
    if (hb_.ModalsRun() != user_.DialogsExpected())
      Fail(std::to_string(hb_.ModalsRun()) + " dialogs ran for " +
           std::to_string(user_.DialogsExpected()) + " choices of the version command");
    if (!quit && taro::sScene != user_.ExpectedScene())
      Fail("the pass ends in \"" + std::string(taro::sScene) + "\", but the handlers of its " +
           "pump wrote \"" + std::string(user_.ExpectedScene()) + "\"");
    return before;
  }

  // user_ is constructed from hb_ and rng_, so both must stay declared above it.
  Options options_;
  Rng rng_;
  HeadlessBackend hb_;
  User user_;
  Totals totals_;
  uint64_t passPumps_ = 0;
};

}  // namespace

int RunSoak(const Options& options) {
  // Set before the signal handlers go in, so that a crash report carries the right seed.
  g_where.seed = options.seed;
  InstallCrashReport();
  std::printf("soak: seed %" PRIu64 ", %" PRIu64 " games\n", options.seed, options.games);
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  // Lives outside the try block so that its totals and message boxes can still be read after a
  // failure.
  Soak soak(options);
  std::string failure;
  try {
    soak.Play();
  } catch (const Violation& v) {
    failure = v.what;
  } catch (const plat::headless::ProcessEnded& e) {
    failure = "the game ended the process with code " + std::to_string(e.code);
    if (const std::string box = soak.LastMessageBox(); !box.empty())
      failure += ", after the message box \"" + box + "\"";
  } catch (const std::exception& e) {
    failure = std::string("exception: ") + e.what();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Totals& t = soak.Result();
  std::printf("soak: runs %" PRIu64 ", games %" PRIu64 " (%" PRIu64 " reached the goal), passes %"
              PRIu64 ", virtual time %s, seed %" PRIu64 ", %.1f s: %s\n",
              t.runs, t.games, t.goals, t.passes, Clock(t.virtualMs).c_str(), options.seed,
              seconds, failure.empty() ? "ok" : "FAILED");
  if (options.stats) {
    const UserStats& u = soak.Player().Stats();
    std::printf("soak: inputs %" PRIu64 ", start presses %" PRIu64 ", button presses %" PRIu64
                ", menus %" PRIu64 ", dialogs %" PRIu64 ", exits %" PRIu64
                ", desktops rearranged %" PRIu64 "\n",
                u.inputs, u.starts, u.pushes, u.menus, u.dialogs, u.exits, t.rearranged);
  }
  if (failure.empty()) return 0;
  // Puts the summary out ahead of the failure report when both streams go to one log.
  std::fflush(stdout);
  PrintFailure(stderr, failure);
  // std::_Exit need not flush stdio buffers, so this comes first.
  std::fflush(stderr);
  // The game's windows may still be loaded on a backend about to go: end here.
  std::_Exit(1);
}

}  // namespace soak

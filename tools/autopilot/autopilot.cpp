// Plays the real game on the Qt backend: starts a game from the start panel, presses the
// push-button when a flying bomb comes near the figure, and starts the next game once the
// title is back; after PRESSES presses (default: no limit) it lets the bombs hit. After
// SECONDS (default: never; 0 too), or once GAMES games (default: no limit) have ended and
// the title is back, it asks the game to end and, as the game ends, prints what it did as
// key=value lines on stdout, with the process's CPU time, passes and wake-ups split by what
// the game was doing: the title, the start sequence, the walk (the figure on the floor,
// dodging or not), the crash with its explosion, and the completion.
//
//   autopilot [SECONDS [PRESSES [GAMES]]]
//
// With TARO_MARK_PASSES=1 each pass's end is marked in the game's X request stream, for
// tools/x_requests to split a trace of it by pass (pass_log.h).
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/main_loop.h"
#include "platform/hooks.h"
#include "tools/autopilot/pass_log.h"
#include "tools/autopilot/pilot.h"
#include "tools/common/cpu_time.h"
#include "tools/common/run_game.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Phase { kTitle, kStart, kWalk, kCrash, kCompletion, kPhases };
static_assert(kPhases == tools::PassLog::kPhases, "one letter a phase in the pass log");
constexpr const char* kPhaseNames[kPhases] = {"title", "start", "walk", "crash", "completion"};

// What the game is doing at a pump. A crash runs inside a walking pass, with the figure
// hidden after its red flash.
Phase PhaseNow() {
  const std::string_view scene = taro::sScene;
  if (scene == taro::kResetScr || scene == taro::kPowerOn) return kTitle;
  if (scene == taro::kInit) return kStart;
  if (scene == taro::kComplete) return kCompletion;
  const plat::Window* player = taro::frmPlayer.Peek();
  return player && player->Visible() ? kWalk : kCrash;
}

// A request that has no reply and changes nothing, on the toolkit's connection, so that it
// falls between the pass's own requests in their order.
void MarkPass() {
  auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x && x->connection()) xcb_no_operation(x->connection());
}

bool MarkingAsked() {
  const char* v = std::getenv("TARO_MARK_PASSES");
  return v && std::strcmp(v, "1") == 0;
}

class Autopilot final : public plat::KeepTick {
 public:
  Autopilot(long seconds, long presses, long games)
      : seconds_(seconds), games_(games), start_(Clock::now()), pilot_(presses),
        passes_(MarkingAsked() ? MarkPass : nullptr) {}

  void Sleep(plat::Backend& b, uint32_t ms) override {
    passes_.EndPass(PhaseNow());
    b.Sleep(ms);
  }

  void Pump(plat::Backend& b) override {
    b.Pump();
    Account();
    const bool title = taro::sScene == taro::kResetScr;
    if (taro::sScene == taro::kComplete && !atGoal_) {
      atGoal_ = true;
      ++goals_;
    } else if (title) {
      atGoal_ = false;
    }
    // The last game has ended once the title is back after its start.
    if (games_ > 0 && pilot_.Counts().games == games_ && taro::sScene == taro::kInit)
      lastStarted_ = true;
    if ((seconds_ > 0 && Clock::now() - start_ >= std::chrono::seconds(seconds_)) ||
        (lastStarted_ && title)) {
      taro::sScene = taro::kEnd;  // again at every pump: a running script overwrites it
      return;
    }
    pilot_.AfterPump();
  }

  [[noreturn]] void End(plat::Backend& b, int code) override {
    std::printf("games=%ld\npresses=%ld\ngoals=%ld\n", pilot_.Counts().games,
                pilot_.Counts().presses, goals_);
    for (int p = 0; p < kPhases; ++p) {
      const Spent& s = spent_[size_t(p)];
      std::printf("%s_seconds=%.1f\n%s_cpu_pct=%.3f\n", kPhaseNames[p], s.wall, kPhaseNames[p],
                  s.wall > 0 ? 100.0 * s.cpu / s.wall : 0.0);
    }
    passes_.Print(kPhaseNames);
    std::fflush(stdout);
    plat::Hooks::End(b, code);
  }

 private:
  struct Spent {
    double wall = 0, cpu = 0;
  };

  // The time since the last pump goes to what the game is doing at this one.
  void Account() {
    const Clock::time_point now = Clock::now();
    const double cpu = tools::CpuSeconds();
    Spent& s = spent_[size_t(PhaseNow())];
    s.wall += std::chrono::duration<double>(now - lastPump_).count();
    s.cpu += cpu - lastCpu_;
    lastPump_ = now;
    lastCpu_ = cpu;
  }

  const long seconds_, games_;
  const Clock::time_point start_;
  tools::Pilot pilot_;
  tools::PassLog passes_;
  bool lastStarted_ = false;
  long goals_ = 0;
  bool atGoal_ = false;
  Clock::time_point lastPump_ = start_;
  double lastCpu_ = tools::CpuSeconds();
  std::array<Spent, kPhases> spent_{};
};

}  // namespace

int main(int argc, char** argv) {
  const char* tool = "autopilot";
  const long seconds = tools::NumberArg(tool, argc > 1 ? argv[1] : nullptr, 0, 0, 1000000);
  const long presses = tools::NumberArg(tool, argc > 2 ? argv[2] : nullptr, -1, 0, 1000000);
  const long games = tools::NumberArg(tool, argc > 3 ? argv[3] : nullptr, 0, 1, 1000000);
  tools::RunGameWith<Autopilot>(tool, argv[0], seconds, presses, games);
}

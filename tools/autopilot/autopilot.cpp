// Plays the real game on the Qt backend: starts a game from the start panel, presses the
// push-button when a flying bomb comes near the figure, and starts the next game once the
// title is back; after PRESSES presses (default: no limit) it lets the bombs hit. After
// SECONDS (default: never) it asks the game to end and, as the game ends, prints what it
// did as key=value lines on stdout, with the process's CPU time split by what the game
// was doing: the title, the start sequence, the walk (the figure on the floor, dodging or
// not), the crash with its explosion, and the completion.
//
//   autopilot [SECONDS [PRESSES]]
#include <array>
#include <chrono>
#include <cstdio>

#include "game/main_loop.h"
#include "platform/hooks.h"
#include "tools/autopilot/pilot.h"
#include "tools/common/cpu_time.h"
#include "tools/common/run_game.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Phase { kTitle, kStart, kWalk, kCrash, kCompletion, kPhases };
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

class Autopilot final : public plat::KeepTick {
 public:
  Autopilot(long seconds, long presses)
      : seconds_(seconds), start_(Clock::now()), pilot_(presses) {}

  void Pump(plat::Backend& b) override {
    b.Pump();
    Account();
    if (taro::sScene == taro::kComplete && !atGoal_) {
      atGoal_ = true;
      ++goals_;
    } else if (taro::sScene == taro::kResetScr) {
      atGoal_ = false;
    }
    if (seconds_ > 0 && Clock::now() - start_ >= std::chrono::seconds(seconds_)) {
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

  const long seconds_;
  const Clock::time_point start_;
  tools::Pilot pilot_;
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
  tools::RunGameWith<Autopilot>(tool, argv[0], seconds, presses);
}

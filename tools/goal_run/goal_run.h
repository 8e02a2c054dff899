// goal_run's hooks and command line, the same on every backend; goal_run.cpp starts them on
// Qt, goal_run_win32.cpp on Win32.
//
// Plays one game of the real game to its goal: starts it from the start panel, steers the
// bombs out of the way (tools/common/steer.h) so that the figure walks to the goal dot
// without a press, and leaves the game at the title afterwards for the caller to end (a
// click on the exit tile). It prints "start" when it presses the start panel, "goal" when
// the completion begins and "title" when the start panel is back.
//
//   goal_run [NEAR_PX [SINK_STEP_MS]]
//
// NEAR_PX (default 20): the figure is put that many pixels short of the goal at the first
// walking pass, so the walk takes NEAR_PX x 15 passes at 15 twips a pixel; -1 walks the
// whole way from 400 pixels (about 3,300 passes, two and a quarter minutes). SINK_STEP_MS
// (default 0: the game's own 2 ms) stretches each pause between the completion's sink
// steps, so that a look from the X server's side sees every one-pixel step; the steps
// themselves, and every other pause, are the game's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/hooks.h"
#include "tools/common/number_arg.h"
#include "tools/common/steer.h"

namespace tools {

struct GoalRunArgs {
  long nearPx, sinkStepMs;
};

inline GoalRunArgs ParseGoalRunArgs(int argc, char** argv) {
  const char* tool = "goal_run";
  return {NumberArg(tool, argc > 1 ? argv[1] : nullptr, 20, -1, 1000),
          NumberArg(tool, argc > 2 ? argv[2] : nullptr, 0, 0, 1000)};
}

class GoalRun final : public plat::KeepTick {
 public:
  explicit GoalRun(const GoalRunArgs& args)
      : steer_(args.nearPx), sinkStepMs_(uint32_t(args.sinkStepMs)) {}

  void Pump(plat::Backend& b) override {
    b.Pump();
    const std::string_view scene = taro::sScene;
    if (scene == taro::kComplete && !goal_) {
      goal_ = true;
      Say("goal");
    }
    if (scene == taro::kResetScr && taro::frmStart.Peek() && taro::frmStart->Visible()) {
      if (goal_ && !titleBack_) {
        titleBack_ = true;
        Say("title");
      }
      if (!started_ && ++titlePumps_ == 25) {
        started_ = true;
        Say("start");
        taro::frmStart->DeliverMouseDown(0, plat::kLeftButton, 0, 10, 28);  // a letter tile
      }
    }
    steer_.AfterPump();
  }

  void Sleep(plat::Backend& b, uint32_t ms) override {
    // The sink's pauses are the only short ones of the completion; the balloon's 2.5 s
    // stays as it is.
    if (sinkStepMs_ > 0 && taro::sScene == taro::kComplete && ms < 40) ms = sinkStepMs_;
    b.Sleep(ms);
  }

 private:
  static void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
  }

  GoalSteer steer_;
  const uint32_t sinkStepMs_;
  int titlePumps_ = 0;
  bool started_ = false, goal_ = false, titleBack_ = false;
};

}  // namespace tools

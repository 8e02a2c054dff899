// Steering of a running game towards its goal, through a tool's hooks: the flying bombs
// are parked far left of the screen and stand still, so that no bomb meets the figure and
// the figure walks to the goal dot without a press. Optionally the figure is put a given
// number of pixels short of the goal at the first walking pump of a game, so that a test
// sees the completion in seconds instead of the two minutes of the whole walk. Nothing of
// the completion itself is steered.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "actors/bombs.h"
#include "actors/player.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"

namespace tools {

class GoalSteer {
 public:
  // `nearPx` < 0: the figure walks the whole way from where the rise put it.
  explicit GoalSteer(long nearPx) : nearPx_(nearPx) {}

  // Called after each pump of the game's events.
  void AfterPump() {
    const std::string_view scene = taro::sScene;
    if (scene == taro::kResetScr) {
      placed_ = false;
      return;
    }
    if (scene != taro::kWait && scene != taro::kPush && scene != taro::kMovie) return;
    for (auto& form : taro::aBomb) {
      taro::FrmBomb* bomb = form.Peek();
      if (bomb == nullptr) continue;
      bomb->Move(-30000, 0);
      bomb->nSpeed = 0;
    }
    if (!placed_ && nearPx_ >= 0 && taro::frmPlayer.Peek() && taro::frmPoint.Peek()) {
      placed_ = true;
      // The goal test passes once the figure's left edge is left of the dot's middle.
      const plat::Window& dot = *taro::frmPoint;
      const float goal = dot.Left() + dot.Width() / 2;
      taro::frmPlayer->SetLeft(goal + float(nearPx_) * plat::Screen.TwipsPerPixelX());
    }
  }

 private:
  long nearPx_;
  bool placed_ = false;
};

}  // namespace tools

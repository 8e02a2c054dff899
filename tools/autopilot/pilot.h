// The autopilot's play, on whatever backend is installed: it starts a game from the start
// panel and presses the push-button when a flying bomb comes near the figure. It acts only
// from inside event pumping, as the mouse would, through the windows' own delivery.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <algorithm>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/types.h"

namespace tools {

struct PilotCounts {
  long games = 0, presses = 0;
};

class Pilot {
 public:
  // At most `presses` presses of the button; -1: no limit.
  explicit Pilot(long presses = -1) : pressesLeft_(presses) {}

  // Title passes shown before the next game is started.
  static constexpr int kTitlePasses = 25;

  // Called after each pump of the game's events.
  void AfterPump() {
    const std::string_view scene = taro::sScene;
    if (scene == taro::kResetScr) {
      if (++titlePasses_ >= kTitlePasses && taro::frmStart.Loaded() && taro::frmStart->Visible()) {
        titlePasses_ = 0;
        ++counts_.games;
        taro::frmStart->DeliverMouseDown(0, plat::kLeftButton, 0, 10, 10);  // the start zone
      }
      return;
    }
    titlePasses_ = 0;
    if (scene == taro::kWait && pressesLeft_ != 0 && PressNow()) {
      if (pressesLeft_ > 0) --pressesLeft_;
      ++counts_.presses;
      taro::Form1->DeliverMouseDown(-1, plat::kLeftButton, 0, 9, 9);
    }
  }

  const PilotCounts& Counts() const { return counts_; }

 private:
  // The dodge as the bombs meet it, in passes after the pump of a press: the push pass,
  // then two passes a dodge entry. From pass 12 to 46 the figure is taken to be bent below
  // the bombs' band (entries 5 to 21); before and after it stands in it. The next press
  // can come in the pump of pass 55, which ends the dodge.
  // Not modelled: the last low pose raises an arm into the lower part of the band, so a
  // low bomb (one launched near the bottom of the band) can meet the figure while this
  // model calls it clear. Presses timed by it lose such games; where a game must be won on
  // a real display, tools/goal_run and the screenshot tour steer the bombs instead.
  static constexpr long kLowFrom = 12, kLowUntil = 46, kDodgePasses = 55;
  // The columns of the figure's window that the standing poses keep clear of a bomb: it is
  // safe left of column 1 before the figure is low, and right of column 29 after.
  static constexpr long kClearLeft = 1, kClearRight = 29;

  // The passes from now at which a press lets one bomb pass: [first, last].
  struct Window {
    long first, last;
    bool Holds(long t) const { return first <= t && t <= last; }
  };

  static long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

  // Presses at the last pass that lets the nearer bomb pass; earlier when the other bomb
  // would then come while that dodge still runs but could pass a dodge of its own.
  static bool PressNow() {
    Window w[2];
    int n = 0;
    const plat::Window* player = taro::frmPlayer.Peek();
    if (player == nullptr || !player->Visible() || taro::nTppX <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      const taro::FrmBomb* bomb = taro::aBomb[size_t(i)].Peek();
      if (bomb == nullptr || !bomb->Visible() || bomb->nSpeed <= 0) continue;
      // The bomb's left edge in pixels of the figure's window, as the hit test maps it.
      const long x = std::lrint(bomb->Left() - player->Left()) / taro::nTppX;
      const long s = bomb->nSpeed;
      if (x > kClearLeft) continue;  // at the figure or past it: too late or done
      // After a press at t the bomb has moved t + 1 + m times by pass m of the dodge.
      const long last = FloorDiv(kClearLeft - x, s) - kLowFrom;
      const long first = -FloorDiv(x - kClearRight, s) - (kLowUntil + 1);
      if (last <= 0) return true;  // now or never
      w[n++] = {first, last};
    }
    if (n == 0) return false;
    if (n == 2 && w[1].last < w[0].last) std::swap(w[0], w[1]);
    long t = w[0].last;
    if (n == 2 && !w[1].Holds(t) && w[1].last - kDodgePasses >= w[0].first)
      t = std::min(t, w[1].last - kDodgePasses);
    return t <= 0;
  }

  long pressesLeft_;
  long titlePasses_ = 0;
  PilotCounts counts_;
};

}  // namespace tools

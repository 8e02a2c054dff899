// Plays the real game on the Qt backend and takes the README's screenshots at their
// moments: the title, a countdown balloon, a dodge in a low pose with a bomb passing over
// the figure, the explosion, and the "Congratulations!" balloon at the goal. Hooks of the
// game look at the scene and the windows after every pump and presses the start panel and
// the push-button as a player would; each shot is the whole screen, written as a PNG.
// Games are played until the first four shots are taken; then one more game is steered to
// its goal (tools/common/steer.h: the bombs parked out of the way and the walk begun 20
// pixels short of the goal, since no press rule wins a game against bombs it cannot see
// coming) for the completion's shot, and the exit tile is clicked.
//
//   screenshot_tour OUT_DIR      (scripts/screenshots.sh runs it on a throw-away desktop)
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/hooks.h"
#include "tools/common/run_game.h"
#include "tools/common/steer.h"

namespace {

bool Shown(plat::Form<>& form) { return form.Peek() && form.Peek()->Visible(); }

class Tour final : public plat::KeepTick {
 public:
  explicit Tour(std::string folder) : folder_(std::move(folder)) {}

  void Pump(plat::Backend& b) override {
    b.Pump();
    Watch(b);
  }

 private:
  // Lets moves, outlines and paints reach the screen before a shot; the game stands still.
  static void Settle(plat::Backend& b, uint32_t ms) {
    const uint32_t start = b.TickCount();
    while (b.TickCount() - start < ms) {
      b.Pump();
      b.Sleep(10);
    }
  }

  void Shoot(plat::Backend& b, const char* name) {
    Settle(b, 250);
    const std::string path = folder_ + "/" + name + ".png";
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path))) {
      std::fprintf(stderr, "screenshot_tour: cannot write %s\n", path.c_str());
      std::exit(1);
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
  }

  void Watch(plat::Backend& b) {
    if (!explosion_ && Exploding() && ++burstPumps_ == 8) {
      Shoot(b, "explosion");
      explosion_ = true;
    }
    const bool title = taro::sScene == taro::kResetScr && Shown(taro::frmStart);
    if (!title) titlePumps_ = 0;
    if (title && ++titlePumps_ == 10) {
      if (!titleShot_) {
        Shoot(b, "title");
        titleShot_ = true;
      }
      plat::Window& start = *taro::frmStart;
      if (dodge_ && explosion_ && completion_)
        start.DeliverClick(1);  // the exit tile
      else
        start.DeliverMouseDown(0, plat::kLeftButton, 0, 9, 28);  // a letter tile
      pressed_ = false;
      burstPumps_ = 0;
      waitPumps_ = 0;
      return;
    }
    if (!countdown_ && Shown(taro::frmC) && taro::frmC.Peek()->Pixels().x >= 0) {
      Shoot(b, "countdown");
      countdown_ = true;
    }
    if (dodge_ && explosion_ && !completion_) {  // the steered game
      steer_.AfterPump();
      if (taro::sScene == taro::kComplete && Shown(taro::frmC)) {
        Shoot(b, "completion");
        completion_ = true;
      }
      return;
    }
    if (!Shown(taro::frmPlayer)) return;
    if (taro::sScene == taro::kWait && !pressed_ && !dodge_ && PressNow()) {
      taro::Form1->DeliverMouseDown(-1, plat::kLeftButton, 0, 9, 8);
      pressed_ = true;
    }
    if (taro::sScene == taro::kMovie && !dodge_ && LowWithBombOver()) {
      Shoot(b, "dodge");
      dodge_ = true;
    }
  }

  bool Exploding() {
    for (auto& dot : taro::aDot)
      if (dot.Peek() && dot.Peek()->Visible()) return true;
    return false;
  }

  // Passes until bomb i reaches the figure's head, or a large number once it is past.
  int PassesToHead(int i) {
    const plat::PixelGeometry f = taro::frmPlayer->Pixels(), b = taro::aBomb[i]->Pixels();
    const int speed = taro::aBomb[i]->nSpeed;
    const int gap = f.x + 5 - (b.x + b.width);
    return gap < 0 || speed <= 0 ? 1000 : gap / speed;
  }

  // The deepest poses of a dodge fall 19 to 43 passes after the press; press when the
  // next bomb will be there then. Press anyway after a while, when no bomb suits.
  bool PressNow() {
    const int next = std::min(PassesToHead(0), PassesToHead(1));
    return (next >= 20 && next <= 36) || ++waitPumps_ > 200;
  }

  bool LowWithBombOver() {
    const int entry = taro::nDodgeStep - 1;
    if (entry < 0 || entry > 26 || taro::aDodgeSeq[size_t(entry)] < 8) return false;
    const plat::PixelGeometry f = taro::frmPlayer->Pixels();
    for (int i : {0, 1}) {
      const plat::PixelGeometry b = taro::aBomb[i]->Pixels();
      if (taro::aBomb[i]->Visible() && b.x + b.width > f.x + 3 && b.x < f.x + f.width - 3)
        return true;
    }
    return entry == 20;  // the last deep pose: take it without a bomb rather than not at all
  }

  std::string folder_;
  int titlePumps_ = 0, burstPumps_ = 0, waitPumps_ = 0;
  tools::GoalSteer steer_{20};
  bool titleShot_ = false, countdown_ = false, dodge_ = false, explosion_ = false;
  bool completion_ = false;
  bool pressed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot_tour OUT_DIR\n");
    return 2;
  }
  tools::RunGameWith<Tour>("screenshot_tour", argv[0], std::string(argv[1]));
}

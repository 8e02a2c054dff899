// The scripted sequences that frame a game. Each blocks the loop for its whole length,
// moving windows a pixel at a time and pumping events between the steps; a scene a
// handler writes meanwhile is overwritten by the script's closing scene.
#include "game/stage.h"

#include <array>
#include <string_view>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "game/main_loop.h"
#include "game/rounding.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "shaping/shapes.h"

namespace taro {
namespace {

constexpr float kPlayerLeftPx = 400;
constexpr float kGoalLeftPx = 180;
constexpr int32_t kStandingShape = 0;
constexpr plat::Color kPlayerColor = plat::RGB(0, 0, 0);
constexpr plat::Color kHitColor = plat::RGB(200, 0, 0);
constexpr uint32_t kStepPauseMs = 2;

struct Message {
  std::string_view text;
  uint32_t pauseMs;
};
constexpr std::array<Message, 3> kCountdown{{
    {"Good luck to examination...", 1900},
    {"Ready...", 1300},
    {"GO!", 800},
}};

float Tpx() { return plat::Screen.TwipsPerPixelX(); }
float Tpy() { return plat::Screen.TwipsPerPixelY(); }

void UnloadBalloon() {
  frmC.Unload();
  frmL.Unload();
  frmR.Unload();
}

// The two bombs that fly; the third stays where its launch put it.
void HideFlyingBombs() {
  const size_t last = aBomb.size() - 1 - 1;
  for (size_t i = 0; i <= last; ++i) aBomb[i]->SetVisible(false);
}

// The figure's window height, the distance of a rise or a sink below the floor line.
double PlayerHeight() { return double(frmPlayer->Height()); }

// From the figure standing on the floor line down to it hidden below, a pixel a step.
template <class Step>
void Sink(Step step) {
  const double floor = GetFloorY(), h = PlayerHeight();
  const double end = floor + h, delta = Tpy();
  for (double y = floor - h; y <= end; y += delta) {
    step(y);
    plat::DoEvents();
    plat::Sleep(kStepPauseMs);
  }
}

void MoveButton(double y) {
  plat::Window& button = *Form1;
  if (y > double(GetFloorY()) - double(button.Height())) {
    button.Move(kPlayerLeftPx * Tpx() + frmPlayer->Width(), float(y));
  }
}

}  // namespace

void ArrangeTitle() {
  Form1->SetVisible(false);
  frmPlayer->SetVisible(false);
  frmPoint->SetVisible(false);
  for (auto& bomb : aBomb) bomb->SetVisible(false);

  plat::Window& start = *frmStart;
  const int32_t spare = RoundEven(double(plat::Screen.Width()) - double(start.Width()));
  start.Move(float(spare / 2), float(double(GetFloorY()) - double(start.Height())));
  start.SetVisible(true);
  start.Show();
}

void StartStage() {
  frmStart->SetVisible(false);

  plat::Window& player = *frmPlayer;
  SizeForShape(kStandingShape, player);
  ReplacePlayerRgn(ShapeWindow(kStandingShape, player));

  plat::Window& button = *Form1;
  button.Move(kPlayerLeftPx * Tpx() + player.Width(),
              float(double(GetFloorY()) - double(button.Height())));
  button.SetVisible(true);
  button.Show();

  // Wholly below the floor line, behind the taskbar, until the first step of the rise.
  player.Move(0, float(double(GetFloorY()) + PlayerHeight()));
  player.SetVisible(true);
  player.Show();

  {
    const double floor = GetFloorY(), h = PlayerHeight();
    const double end = floor - h, delta = -double(Tpy());
    for (double y = floor + h; y >= end; y += delta) {
      player.SetBackColor(kPlayerColor);
      player.Move(kPlayerLeftPx * Tpx(), float(y));
      player.SetVisible(true);
      player.Show();
      MoveButton(y);
      plat::DoEvents();
      plat::Sleep(kStepPauseMs);
    }
  }

  plat::Window& point = *frmPoint;
  point.Move(kGoalLeftPx * Tpx(), float(double(GetFloorY()) - double(point.Height())));
  point.Show();

  for (int32_t i = 0; i < int32_t(aBomb.size()); ++i) LaunchBomb(i);
  nBombIdx = 0;
  nDodgeWait = 0;

  plat::Sleep(100);
  plat::DoEvents();
  for (const Message& m : kCountdown) {
    ShowBalloon(m.text, player.Left(), player.Top(), 1);
    plat::DoEvents();
    plat::Sleep(m.pauseMs);
  }
  UnloadBalloon();
  sScene = kWait;
}

void CompleteStage() {
  HideFlyingBombs();
  plat::Window& player = *frmPlayer;
  ShowBalloon("Congratulations!", player.Left(), player.Top(), 0);
  plat::DoEvents();
  plat::Sleep(2500);
  UnloadBalloon();
  plat::DoEvents();

  Sink([&](double y) {
    player.SetTop(float(y));
    MoveButton(y);
  });
  sScene = kResetScr;
}

void CrashStage(int32_t bomb) {
  plat::Window& player = *frmPlayer;
  player.SetBackColor(kHitColor);
  plat::DoEvents();  // so that the red figure is drawn before it goes
  player.SetVisible(false);
  HideFlyingBombs();

  plat::Window& hit = *aBomb[size_t(bomb)];
  Explode(hit.Left(), hit.Top());
  plat::Sleep(300);

  Sink([](double y) { MoveButton(y); });
  sScene = kResetScr;
}

}  // namespace taro

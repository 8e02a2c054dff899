#include "game/main_loop.h"

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "game/rounding.h"
#include "game/stage.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "shaping/shapes.h"

namespace taro {

std::string_view sScene = kPowerOn;
int32_t nBombIdx = 0;
int32_t nTppX = 0, nTppY = 0;

int32_t GetFloorY() {
  const float tppY = plat::Screen.TwipsPerPixelY();
  const int32_t workArea =
      plat::GetSystemMetrics(plat::SM_CYFULLSCREEN) + plat::GetSystemMetrics(plat::SM_CYCAPTION);
  return RoundEven(double(tppY) * double(workArea));
}

uint32_t PaceSleep(uint32_t t0, uint32_t t1) {
  const uint32_t elapsed = t1 - t0;  // modulo 2^32, so the counter's wrap does no harm
  return elapsed < 40 ? 40 - elapsed : 0;
}

namespace {

// The system's request to end (a sprite closed from outside, the session's end) ends the
// program at once, as the exit tile does at the next pass: the session may not wait.
void EndOnRequest() {
  Shutdown();
  plat::End(0);
}

}  // namespace

void PowerOnSetup() {
  plat::OnEndRequest(EndOnRequest);
  BuildCapTable();
  CreateDots();
  nTppX = RoundEven(plat::Screen.TwipsPerPixelX());
  nTppY = RoundEven(plat::Screen.TwipsPerPixelY());
  BuildShapeTable();
  BuildDodgeSeq();
  sScene = kResetScr;
}

namespace {

void WalkPhase() {
  plat::Window& player = *frmPlayer;
  player.SetLeft(player.Left() - 1.0f);
  plat::Window& point = *frmPoint;
  const double goal = double(RoundEven(point.Width()) / 2) + double(point.Left());
  if (float(goal) > player.Left()) sScene = kComplete;
}

void BombSweep() {
  const int32_t last = int32_t(aBomb.size()) - 1 - 1;
  for (nBombIdx = 0; nBombIdx <= last; ++nBombIdx) {
    if (AdvanceBomb(nBombIdx) == -1) CrashStage(nBombIdx);
  }
}

}  // namespace

bool RunPass(bool& bQuit) {
  const uint32_t t0 = plat::GetTickCount();
  const uint64_t sent = plat::ScreenSends();
  const std::string_view scene = sScene;
  if (scene == kPowerOn) {
    PowerOnSetup();
  } else if (scene == kResetScr) {
    ArrangeTitle();
  } else if (scene == kInit) {
    StartStage();
  } else if (scene == kPush) {
    nDodgeStep = 0;
    sScene = kMovie;
  } else if (scene == kMovie) {
    DodgeStep();
  } else if (scene == kEnd) {
    bQuit = true;
  } else if (scene == kComplete) {
    CompleteStage();
  }

  if (sScene != kMovie && sScene != kEnd && sScene != kResetScr) WalkPhase();
  if (sScene != kEnd && sScene != kResetScr && sScene != kComplete) BombSweep();

  if (!bQuit) {
    const uint32_t pause = PaceSleep(t0, plat::GetTickCount());
    // A title pass that sent nothing to the screen would be followed by the same pass
    // again until something happens: wait for that instead of waking every tick.
    const bool title = scene == kResetScr && sScene == kResetScr;
    if (title && plat::ScreenSends() == sent)
      plat::WaitForEvent(pause);
    else if (title)
      plat::SleepOnTitle(pause);
    else
      plat::Sleep(pause);
    plat::DoEvents();
  }
  return bQuit;
}

void Shutdown() {
  // Every step goes on whatever the one before it did; unloading what is not loaded is a
  // no-op of the layer.
  Form1.Unload();
  frm_Version.Unload();
  for (auto& bomb : aBomb) bomb.Unload();
  for (auto& dot : aDot) dot.Unload();
  frmC.Unload();
  frmR.Unload();
  frmL.Unload();
  frmPlayer.Unload();
  frmStart.Unload();
}

void Main() {
  sScene = kPowerOn;
  bool bQuit = false;
  while (!RunPass(bQuit)) {
  }
  Shutdown();
  plat::End(0);
}

}  // namespace taro

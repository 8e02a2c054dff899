#include "tests/support/reset.h"

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "platform/window.h"
#include "shaping/shapes.h"

namespace taro {

void ResetGameState() {
  Shutdown();
  plat::OnEndRequest(nullptr);
  frmPoint.Unload();
  frmMenu.Unload();
  hPlayerRgn = nullptr;
  // Regions live as long as the process; one test's leftovers must not count in the next
  // when every test runs in one process.
  plat::DropAllRegions();
  sScene = kPowerOn;
  nBombIdx = nDodgeStep = nDodgeWait = 0;
  nTppX = nTppY = 0;
  aDodgeSeq = {};
  bCapsReady = false;
  aShapeData = {};
  aCapData = {};
  ResetRandom();
}

}  // namespace taro

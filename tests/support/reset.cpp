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
#include "shaping/shapes.h"

namespace taro {

void ResetGameState() {
  Shutdown();
  frmPoint.Unload();
  frmMenu.Unload();
  if (hPlayerRgn) plat::DeleteObject(hPlayerRgn);
  hPlayerRgn = nullptr;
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

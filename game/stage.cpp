// Placeholder until the stage scripts are built: the title arrangement only.
#include "game/stage.h"

#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"

namespace taro {
void ArrangeTitle() {
  plat::Window& start = *frmStart;
  start.Move(float(int32_t(plat::Screen.Width() - start.Width()) / 2),
             float(GetFloorY()) - start.Height());
  start.SetVisible(true);
  start.Show();
}
void StartStage() { sScene = kWait; }
void CompleteStage() { sScene = kResetScr; }
void CrashStage(int32_t) { sScene = kResetScr; }
void MoveButton(double) {}
}  // namespace taro

// goal_run on the Win32 backend (tools/goal_run/goal_run.h says what it does): the game
// started as the .exe starts it, but for the one-copy lock and the command line, with the
// tool's hooks installed. A console program, so that its lines reach the caller's stdout.
#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/hooks.h"
#include "platform/win32/win32_backend.h"
#include "tools/goal_run/goal_run.h"

int main(int argc, char** argv) {
  const tools::GoalRunArgs args = tools::ParseGoalRunArgs(argc, argv);
  static plat::win32::Win32Backend backend;
  plat::InstallBackend(&backend);
  static tools::GoalRun hooks(args);  // the game's exit ends the process with them installed
  static plat::HookScope scope(hooks);
  taro::Main();
}

// The game's entry point on Windows.
#include "app/command_line.h"
#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/win32_backend.h"

// After the window layer's headers (see win.h).
#include "platform/win32/win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  if (const auto exit = taro::HandleWindowsCommandLine()) return *exit;
  static plat::win32::Win32InstanceLock session("yokeyoke");  // held until the process ends
  if (!plat::FirstCopy(session, "yokeyoke", nullptr)) return 0;  // nothing shown
  static plat::win32::Win32Backend backend;
  plat::InstallBackend(&backend);
  taro::Main();
}

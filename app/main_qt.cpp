// The game on a Linux desktop: Qt 6 Widgets on X11, and on a Wayland session through
// XWayland, since sprites need exact placement, shaped outlines and skip-taskbar states.
#include "app/command_line.h"
#include "game/main_loop.h"
#include "platform/qt/instance_lock_x11.h"
#include "platform/qt/qt_session.h"

int main(int argc, char** argv) {
  if (const auto exit = taro::HandleCommandLine(argc, argv)) return *exit;
  plat::qt::X11InstanceLock desktop("yokeyoke");  // held until the process ends
  if (!plat::FirstCopy(desktop, "yokeyoke", stderr)) return 0;
  plat::qt::QtSession session("yokeyoke", argv[0]);  // Qt sees no argument
  desktop.Listen();
  taro::Main();
}

// The game on a Linux desktop: Qt 6 Widgets on X11, and on a Wayland session through
// XWayland, since sprites need exact placement, shaped outlines and skip-taskbar states.
#include "game/main_loop.h"
#include "platform/qt/instance_lock_x11.h"
#include "platform/qt/qt_session.h"

int main(int, char** argv) {
  plat::qt::X11InstanceLock desktop("yokeyoke");  // held until the process ends
  if (!plat::FirstCopy(desktop, "yokeyoke", stderr)) return 0;
  plat::qt::QtSession session("yokeyoke", argv[0]);  // the program has no command line
  taro::Main();
}

// The game on a Linux desktop: Qt 6 Widgets on X11, and on a Wayland session through
// XWayland, since sprites need exact placement, shaped outlines and skip-taskbar states.
#include "game/main_loop.h"
#include "platform/qt/qt_session.h"

int main(int, char** argv) {
  plat::qt::QtSession session("yokeyoke", argv[0]);  // the program has no command line
  taro::Main();
}

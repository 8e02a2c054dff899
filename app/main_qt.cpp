// The game on a Linux desktop: Qt 6 Widgets on X11, and on a Wayland session through
// XWayland, since sprites need exact placement, shaped outlines and skip-taskbar states.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/x11.h"

int main(int, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  // Sprites are drawn pixel for pixel; the screen scale comes from the logical DPI.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
  std::string why;
  if (plat::qt::x11::XcbPlatformRequested() && !plat::qt::x11::DisplayReachable(why)) {
    std::fprintf(stderr, "yokeyoke: no display: %s\n", why.c_str());
    return 1;
  }
  // The program has no command line; Qt sees none either.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  plat::qt::QtBackend backend;
  plat::InstallBackend(&backend);
  taro::Main();
}

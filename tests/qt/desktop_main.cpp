// The real-display tests run inside one QApplication with the Qt backend installed. With
// --hold-window the program only shows a window and pumps, for the lost-display test;
// with --end-with N it shows a window and ends the process with status N.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/api.h"
#include "platform/backend.h"
#include "platform/qt/qt_session.h"
#include "platform/window.h"
#include "tests/qt/desktop.h"

namespace {

int HoldWindow() {
  static const plat::WindowDesign design{.name = "frmHold", .width = 600, .height = 600};
  plat::Window w(design);
  w.CreateNative();
  w.Show();
  desk::PumpFor(200);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    plat::Sleep(10);
    plat::DoEvents();
  }
}

// Ends the process with windows on screen, as the program's last step does.
int EndWith(int code) {
  static const plat::WindowDesign design{.name = "frmEnd", .width = 600, .height = 600};
  plat::Window w(design);
  w.CreateNative();
  w.Show();
  desk::PumpFor(100);
  plat::End(code);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  testing::InitGoogleTest(&argc, argv);
  if (!desk::HaveDisplay()) {
    std::fprintf(stderr, "no display: the desktop tests need X (see scripts/with-desktop.sh)\n");
    return 1;
  }
  plat::qt::QtSession session("desktop_tests", argv[0]);
  desk::SetBackend(session.Backend());
  if (argc > 1 && std::strcmp(argv[1], "--hold-window") == 0) return HoldWindow();
  if (argc > 2 && std::strcmp(argv[1], "--end-with") == 0) return EndWith(std::atoi(argv[2]));
  // Without it every pointer move and key press would silently do nothing.
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "xdotool is not installed (Debian: xdotool): the desktop tests need it\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

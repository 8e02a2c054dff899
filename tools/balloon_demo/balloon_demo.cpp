// Shows the speech balloon on the desktop, one message after another, where the game puts
// it: kind 1 to the upper left of the figure's starting place, kind 0 to the upper right of
// the goal. With a folder argument it writes a screenshot of each to that folder.
//
//   balloon_demo [FOLDER]
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "balloon/balloon.h"
#include "game/main_loop.h"
#include "platform/api.h"
#include "platform/qt/qt_session.h"

namespace {

struct Message {
  const char* text;
  int16_t kind;
  int32_t xPx;  // the figure's left edge
  const char* file;
};

constexpr Message kMessages[] = {
    {"Good luck to examination...", 1, 400, "kind1_good_luck.png"},
    {"GO!", 1, 400, "kind1_go.png"},
    {"Congratulations!", 0, 180, "kind0_congratulations.png"},
    {"Good luck to examination...", 0, 180, "kind0_good_luck.png"},
};

// Pumps events for about `ms`, so that the windows are mapped and painted.
void Hold(uint32_t ms) {
  const uint32_t start = plat::GetTickCount();
  while (plat::GetTickCount() - start < ms) {
    plat::DoEvents();
    plat::Sleep(10);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "";
  plat::qt::QtSession session("balloon_demo", argv[0]);

  taro::BuildCapTable();
  const float tppX = plat::Screen.TwipsPerPixelX(), tppY = plat::Screen.TwipsPerPixelY();
  // The figure, 32 pixels high, stands on the floor line.
  const double top = taro::GetFloorY() - 32 * double(tppY);
  for (const Message& m : kMessages) {
    taro::ShowBalloon(m.text, m.xPx * double(tppX), top, m.kind);
    Hold(folder.empty() ? 2000 : 700);
    if (folder.empty()) continue;
    const std::string path = folder + "/" + m.file;
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path))) {
      std::fprintf(stderr, "balloon_demo: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  taro::frmC.Unload();
  taro::frmL.Unload();
  taro::frmR.Unload();
  Hold(100);
  return 0;
}

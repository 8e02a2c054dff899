// Shows the push-button where a game puts it: on the floor line beside the figure, which
// stands at 400 pixels and goes once through its dodge. With a folder argument it writes a
// screenshot of the standing pair, a close-up of the button, and one of the deepest pose.
//
//   button_demo [FOLDER]
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actors/button.h"
#include "actors/player.h"
#include "game/main_loop.h"
#include "platform/api.h"
#include "platform/qt/qt_session.h"
#include "shaping/shapes.h"

namespace {

// Pumps events for about `ms`, so that the windows are mapped and painted.
void Hold(uint32_t ms) {
  const uint32_t start = plat::GetTickCount();
  while (plat::GetTickCount() - start < ms) {
    plat::DoEvents();
    plat::Sleep(10);
  }
}

bool Save(const std::string& folder, const char* file, int x, int y, int w, int h) {
  const std::string path = folder + "/" + file;
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, x, y, w, h);
  if (!shot.save(QString::fromStdString(path))) {
    std::fprintf(stderr, "button_demo: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "";
  plat::qt::QtSession session("button_demo", argv[0]);

  // The parts of the power-on setup the two windows need.
  taro::nTppX = int32_t(std::lrint(plat::Screen.TwipsPerPixelX()));
  taro::nTppY = int32_t(std::lrint(plat::Screen.TwipsPerPixelY()));
  taro::BuildShapeTable();
  taro::BuildDodgeSeq();
  plat::Window& player = *taro::frmPlayer;
  taro::SizeForShape(0, player);
  taro::ReplacePlayerRgn(taro::ShapeWindow(0, player));
  const float floorY = float(taro::GetFloorY());
  player.Move(400 * plat::Screen.TwipsPerPixelX(), floorY - player.Height());
  player.Show();
  plat::Window& button = *taro::Form1;
  button.Move(player.Left() + player.Width(), floorY - button.Height());
  button.Show();
  Hold(folder.empty() ? 2000 : 700);

  const plat::PixelGeometry p = player.Pixels(), b = button.Pixels();
  const int x = p.x - 8, y = p.y - 8, w = b.x + b.width + 8 - x, h = p.height + 16;
  if (!folder.empty() && (!Save(folder, "figure_and_button.png", x, y, w, h) ||
                          !Save(folder, "button.png", b.x - 2, b.y - 2, b.width + 4,
                                b.height + 4)))
    return 1;

  // The dodge at its own pace, one entry every 80 ms; the deepest pose is entry 10.
  for (taro::nDodgeStep = 0, taro::nDodgeWait = 0, taro::sScene = taro::kMovie;
       taro::sScene == taro::kMovie;) {
    taro::DodgeStep();
    Hold(40);
    if (!folder.empty() && taro::nDodgeStep == 11 && taro::nDodgeWait == 0 &&
        !Save(folder, "deepest_pose.png", x, y, w, h))
      return 1;
  }
  Hold(folder.empty() ? 1000 : 100);
  taro::ReplacePlayerRgn(nullptr);
  taro::Form1.Unload();
  taro::frmPlayer.Unload();
  return 0;
}

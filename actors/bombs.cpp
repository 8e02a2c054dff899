// The bombs: three small grey squares that fly in from beyond the left edge of the screen
// at head height, and their hit test against the figure's current outline.
#include "actors/bombs.h"

#include "actors/player.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "game/rounding.h"
#include "platform/api.h"
#include "platform/fault.h"

namespace taro {
namespace {

const plat::WindowDesign kBombDesign{
    .name = "frmBomb", .left = 2835, .top = 1575, .width = 1575, .height = 180,
    .backColor = 0x00E0E0E0, .enabled = false};

constexpr int16_t kTrue = -1, kFalse = 0;

// Every operation checks first, so a bad index touches no window at all.
void CheckIndex(int32_t i) {
  if (i < 0 || i >= int32_t(aBomb.size())) {
    plat::ProgrammingError("bomb index outside the pool");
  }
}

FrmBomb& Bomb(int32_t i) { return *aBomb[size_t(i)]; }

}  // namespace

std::array<plat::Form<FrmBomb>, 3> aBomb{plat::Form<FrmBomb>(kBombDesign),
                                         plat::Form<FrmBomb>(kBombDesign),
                                         plat::Form<FrmBomb>(kBombDesign)};

void LaunchBomb(int32_t i) {
  CheckIndex(i);
  Randomize();
  FrmBomb& bomb = Bomb(i);
  bomb.SetWidth(plat::Twips(4 * nTppX));
  bomb.SetHeight(plat::Twips(4 * nTppY));
  const float w = bomb.Width();
  const float r1 = Rnd();
  const int32_t floorY = GetFloorY();
  const float h = frmPlayer->Height();
  const float r2 = Rnd();
  // The top edge lies 0 % to 27 % of the figure's height below the top of a figure that
  // stands on the floor line.
  const double top = (double(floorY) - double(h)) + double(Int(r2 * 28.0f)) * double(h) / 100.0;
  // 10, 20, ... or 100 bomb widths left of the screen.
  const double left = -double(Int(r1 * 10.0f + 1.0f)) * double(w) * 10.0;
  bomb.Move(plat::Twips(left), plat::Twips(top));
  const float r3 = Rnd();
  bomb.nSpeed = Int(r3 * 7.0f) + 3;
  bomb.Show();
}

int16_t AdvanceBomb(int32_t& i) {
  CheckIndex(i);
  plat::Window& player = *frmPlayer;
  const float figureLeft = player.Left();
  const float figureWidth = player.Width();
  FrmBomb& bomb = Bomb(i);
  const float b = bomb.Left();
  // Past this the bomb is a whole figure-width beyond the figure's right edge.
  const float limit = figureLeft + 2.0f * figureWidth;
  if (b < limit) {
    bomb.SetLeft(plat::Twips(double(b) + double(nTppX * bomb.nSpeed)));
    return BombHitsPlayer(i);
  }
  LaunchBomb(i);
  return kFalse;
}

int16_t BombHitsPlayer(int32_t& i) {
  CheckIndex(i);
  plat::Window& player = *frmPlayer;
  const FrmBomb& bomb = Bomb(i);
  // The bomb's square in the pixels of the figure's window. Dividing with truncation puts
  // an offset of less than a pixel to the left into column 0.
  plat::Rect r;
  r.left = RoundEven(double(bomb.Left()) - double(player.Left())) / nTppX;
  r.top = RoundEven(double(bomb.Top()) - double(player.Top())) / nTppY;
  r.right = r.left + RoundEven(bomb.Width()) / nTppX;
  r.bottom = r.top + RoundEven(bomb.Height()) / nTppY;
  return plat::RectInRegion(hPlayerRgn, &r) ? kTrue : kFalse;
}

}  // namespace taro

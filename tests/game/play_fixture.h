// A game in play without the start sequence: the figure standing in shape 0 at 400 pixels,
// the button beside it, the bombs launched and then parked out of the way, the scene "WAIT". Tests of the
// figure, the dodge and the bombs start from here and drive the real loop.
#pragma once

#include <vector>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "platform/rect_region.h"
#include "shaping/shapes.h"
#include "tests/game/game_fixture.h"

// Which pixels of a 40 x 40 box (from -4, -4) an outline covers; enough for every figure
// shape and a bomb beside it.
using PixelMask = std::vector<bool>;

inline PixelMask MaskOf(const plat::RectRegion& region) {
  PixelMask mask;
  for (int y = -4; y < 36; ++y)
    for (int x = -4; x < 36; ++x) mask.push_back(region.Contains(x, y));
  return mask;
}

inline PixelMask ShapeMask(int shape) {
  const uint8_t* slot = taro::aShapeData[size_t(shape)].data();
  const plat::XForm identity{1, 0, 0, 1, 0, 0};
  return MaskOf(*plat::RectRegion::FromRecord(&identity, taro::RecordBytes(slot), slot));
}

class PlayTest : public GameTest {
 protected:
  static constexpr int kFigureX = 400;  // pixels, as the start sequence places it

  // Power-on, then the figure and the button as the start sequence leaves them.
  void StartPlay() {
    Pass();  // "POWERON": tables, scale, dodge sequence
    plat::Window& player = *taro::frmPlayer;
    taro::SizeForShape(0, player);
    taro::ReplacePlayerRgn(taro::ShapeWindow(0, player));
    const float floorY = float(taro::GetFloorY());
    player.Move(float(kFigureX * taro::nTppX), floorY - player.Height());
    player.Show();
    plat::Window& button = *taro::Form1;
    button.Move(float(kFigureX * taro::nTppX) + player.Width(), floorY - button.Height());
    button.Show();
    taro::frmPoint->Move(float(180 * taro::nTppX), floorY - taro::frmPoint->Height());
    for (int i = 0; i < 3; ++i) {
      taro::LaunchBomb(i);
      ParkBomb(*taro::aBomb[size_t(i)]);
    }
    taro::nDodgeWait = 0;
    taro::sScene = taro::kWait;
  }

  // Far left and still: advanced every pass, never near the figure.
  static void ParkBomb(taro::FrmBomb& bomb) {
    bomb.Move(-30000, 0);
    bomb.nSpeed = 0;
  }

  // A pixel of the screen inside the button's outline.
  plat::PixelGeometry ButtonPixels() { return taro::Form1->Pixels(); }
  void PressButton(int16_t button = plat::kLeftButton, int16_t shift = 0, int dx = 8,
                   int dy = 8) {
    const plat::PixelGeometry g = ButtonPixels();
    hb.InjectPress(g.x + dx, g.y + dy, button, shift);
    hb.InjectRelease(g.x + dx, g.y + dy, button);
  }

  // The outline the figure's window is clipped to, and the hit-test region.
  PixelMask FigureOutline() { return MaskOf(*hb.State(*taro::frmPlayer)->region); }
  PixelMask HitOutline() { return MaskOf(*hb.Region(taro::hPlayerRgn)); }
};

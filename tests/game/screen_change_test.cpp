// The floor line and the screen scale as the desktop has them at each use: a taskbar that
// changes height between games moves the next title and game onto the new floor, the
// floor is the work area's bottom edge wherever the taskbar is docked, and at 12.5 twips
// per pixel with the taskbar docked at the top every sprite stands where the game's rules
// put it, in twips and on screen.
#include <cmath>

#include "tests/game/stage_fixture.h"

namespace {

class ScreenChangeTest : public StageTest {
 protected:
  using StageTest::StageTest;

  // A press on the start zone, then the pass that takes it: the start sequence.
  void StartGame() {
    PressAt(*frmStart, 10, 28);
    Pass();
    ASSERT_EQ(taro::sScene, taro::kInit);
    Pass();
    ASSERT_EQ(taro::sScene, taro::kWait);
  }

  // Nobody dodges, so a bomb ends the game; then the title's first pass.
  void PlayUntilTitle() {
    ASSERT_TRUE(PassUntil(taro::kResetScr, 4000));
    Pass();
  }

  void SetWorkArea(int32_t heightPx) {
    plat::headless::ScreenConfig c = hb.Config();
    c.workAreaHeightPx = heightPx;
    hb.Configure(c);
  }

  // Everything of a game that stands on the floor line, at 15 twips per pixel.
  void ExpectGameOnFloor(int floorPx) {
    EXPECT_EQ(Px(*frmPlayer).x, 400);
    EXPECT_EQ(Px(*Form1).x, 432);
    EXPECT_EQ(Px(*frmPoint).x, 180);
    EXPECT_EQ(Px(*frmPlayer).y + Px(*frmPlayer).height, floorPx);
    EXPECT_EQ(Px(*frmPoint).y + Px(*frmPoint).height, floorPx);
    // The rise leaves the button one pixel below its standing height.
    EXPECT_EQ(Px(*Form1).y + Px(*Form1).height, floorPx + 1);
    for (int i : {0, 1, 2}) {
      // Below the standing figure's top.
      const int offset = Px(*aBomb[size_t(i)]).y - (floorPx - 32);
      EXPECT_GE(offset, 0) << "bomb " << i;
      EXPECT_LE(offset, 9) << "bomb " << i;  // 27 % of 32 pixels, at most
    }
  }
};

TEST_F(ScreenChangeTest, TaskbarOfAnotherHeightBetweenGamesMovesTheNextTitleAndGame) {
  struct Case {
    int32_t workAreaPx;  // after the first game
  } cases[] = {{708}, {748}, {768}, {738}};  // 768: a taskbar on a side, the floor at the bottom edge
  ToTitle();
  int floorPx = FloorPx();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workAreaPx);
    StartGame();
    ExpectGameOnFloor(floorPx);
    PlayUntilTitle();
    ASSERT_EQ(Px(*frmStart).y, floorPx - 39);

    SetWorkArea(c.workAreaPx);
    floorPx = c.workAreaPx;
    Pass();
    EXPECT_EQ(frmStart->Top(), float(floorPx * 15 - 585));
    EXPECT_EQ(Px(*frmStart), (plat::PixelGeometry{472, floorPx - 39, 80, 39}));
    EXPECT_TRUE(frmStart->Visible());
    StartGame();
    ExpectGameOnFloor(floorPx);
    PlayUntilTitle();
  }
}

TEST_F(ScreenChangeTest, TheFloorIsTheWorkAreasBottomEdgeWhereverTheTaskbarIs) {
  struct Case {
    const char* where;
    int32_t top, height;  // the work area, on a 768-pixel screen
    float tpp;
    int32_t floorTwips;
  } cases[] = {
      {"bottom", 0, 738, 15, 11070},  {"top", 30, 738, 15, 11520},
      {"side", 0, 768, 15, 11520},    {"top, 12.5 twips per pixel", 30, 738, 12.5f, 9600},
      {"top and bottom", 24, 714, 15, 11070},
  };
  ToTitle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    plat::headless::ScreenConfig config = hb.Config();
    config.workAreaTopPx = c.top;
    config.workAreaHeightPx = c.height;
    config.tppX = config.tppY = c.tpp;
    hb.Configure(config);
    EXPECT_EQ(taro::GetFloorY(), c.floorTwips);
    Pass();  // the title stands the panel on it
    EXPECT_EQ(frmStart->Top() + frmStart->Height(), float(c.floorTwips));
    EXPECT_EQ(Px(*frmStart).y + Px(*frmStart).height, c.top + c.height);
  }
}

// A taskbar of 30 pixels at the top of a 768-pixel screen: the work area runs from 30 to
// 768, and its bottom edge, the screen's, is the floor line; the sprites rise from below
// the screen.
class ScaleTest : public ScreenChangeTest {
 protected:
  ScaleTest()
      : ScreenChangeTest({.tppX = 12.5f, .tppY = 12.5f, .workAreaTopPx = 30,
                          .workAreaHeightPx = 738}) {}
  static constexpr double kTpp = 12.5;
  static constexpr double kFloor = 9600;  // 12.5 x 768
  static constexpr double kFigure = 480;  // a figure shape's size in twips: 38.4 pixels

  // Where the window layer shows a window of these twips: at the nearest pixels.
  static plat::PixelGeometry Shown(double left, double top, double width, double height) {
    auto nearest = [](double twips) { return int32_t(std::lrint(twips / kTpp)); };
    return {nearest(left), nearest(top), nearest(width), nearest(height)};
  }
};

TEST_F(ScaleTest, EveryPlacementFollowsTheScreenScaleAndTheFloorFromTheTop) {
  ToTitle();
  EXPECT_EQ(taro::GetFloorY(), kFloor);
  EXPECT_EQ(taro::nTppX, 12);  // 12.5 to the even neighbour
  EXPECT_EQ(taro::nTppY, 12);

  // The panel: centred on the 12800-twip screen, standing on the floor line.
  const plat::Window& panel = *frmStart;
  EXPECT_EQ(panel.Left(), (12800 - 1200) / 2);
  EXPECT_EQ(panel.Top(), kFloor - 585);
  EXPECT_EQ(Px(*frmStart), Shown(5800, kFloor - 585, 1200, 585));

  StartGame();
  // The rise runs from F + H down to F - H in steps of TPY; 960 twips are not a whole
  // number of steps, so the last step leaves the figure 10 twips short of F - H.
  const double rise = kFloor + kFigure - std::floor(2 * kFigure / kTpp) * kTpp;
  EXPECT_EQ(rise, kFloor - kFigure + 10);
  const plat::Window& figure = *frmPlayer;
  EXPECT_EQ(figure.Left(), 400 * kTpp - 1);  // the first walk step is taken
  EXPECT_EQ(figure.Top(), rise);
  EXPECT_EQ(Px(*frmPlayer), Shown(400 * kTpp - 1, rise, kFigure, kFigure));

  // The button beside it follows the rise while y lies below its standing height F - 270;
  // the last such y is the first step above it.
  double button = kFloor + kFigure;
  while (button - kTpp > kFloor - 270) button -= kTpp;
  const plat::Window& key = *Form1;
  EXPECT_EQ(key.Left(), 400 * kTpp + kFigure);
  EXPECT_EQ(key.Top(), float(button));
  EXPECT_EQ(Px(*Form1), Shown(400 * kTpp + kFigure, button, 270, 270));

  const plat::Window& dot = *frmPoint;
  EXPECT_EQ(dot.Left(), 180 * kTpp);
  EXPECT_EQ(dot.Top(), kFloor - 90);
  EXPECT_EQ(Px(*frmPoint), Shown(180 * kTpp, kFloor - 90, 90, 90));

  // The bombs take the whole-number scale: 4 x 12 twips, 3.84 pixels shown as 4; they
  // start 10 to 100 bomb widths left of the screen, 0 % to 27 % of the figure below its
  // standing top. The first sweep has moved bombs 0 and 1 once.
  for (int i : {0, 1, 2}) {
    SCOPED_TRACE(i);
    const taro::FrmBomb& bomb = *aBomb[size_t(i)];
    EXPECT_EQ(bomb.Width(), 48);
    EXPECT_EQ(bomb.Height(), 48);
    EXPECT_EQ(Px(*aBomb[size_t(i)]).width, 4);
    EXPECT_EQ(Px(*aBomb[size_t(i)]).height, 4);
    const double start = bomb.Left() - (i < 2 ? 12 * bomb.nSpeed : 0);
    const double widths = -start / 48;
    EXPECT_EQ(widths, std::round(widths));
    EXPECT_EQ(std::fmod(widths, 10), 0);
    EXPECT_GE(widths, 10);
    EXPECT_LE(widths, 100);
    const double percent = (bomb.Top() - (kFloor - kFigure)) / (kFigure / 100);
    EXPECT_NEAR(percent, std::round(percent), 1e-3);
    EXPECT_GE(percent, -1e-3);
    EXPECT_LE(percent, 27 + 1e-3);
  }
}

}  // namespace

// The start panel and the goal dot: their pictures against their outlines, their shaping
// on load, and the panel's two mouse zones.
#include <set>
#include <string>
#include <vector>

#include "tests/game/stage_fixture.h"

namespace {

using taro::kGoalDotPicture;
using taro::kStartPicture;

constexpr plat::Color kWhite = 0x00FFFFFF;

class PanelTest : public StageTest {
 protected:
  PanelTest() { taro::BuildShapeTable(); }
};

TEST_F(PanelTest, StartPictureIsNonWhiteExactlyInsideShape13) {
  ASSERT_EQ(kStartPicture.width, 80);
  ASSERT_EQ(kStartPicture.height, 39);
  const plat::RectRegion outline = Outline(13);
  int covered = 0;
  for (int y = 0; y < 39; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inked = kStartPicture.At(x, y) != kWhite;
      EXPECT_EQ(inked, outline.Contains(x, y)) << "pixel " << x << ", " << y;
      covered += inked;
    }
  }
  EXPECT_EQ(covered, 1179);
}

TEST_F(PanelTest, StartPictureFigureIsShape5MovedInNearBlack) {
  const plat::RectRegion figure = Outline(5);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inFigure = x >= 10 && y + 11 < 32 && figure.Contains(x - 10, y + 11);
      EXPECT_EQ(kStartPicture.At(x, y), inFigure ? 0x00040404u : kWhite)
          << "pixel " << x << ", " << y;
    }
  }
}

// Each tile: a silver rim with its corners cut, and a 6 x 9 letter (or the X) in the
// colours of the tiles' style.
TEST_F(PanelTest, StartPictureTilesKeepToTheirStyle) {
  const std::set<plat::Color> style{0x00000000, 0x00C0C0C0, 0x00808080, 0x00F7F7F7, 0x00CFCFCF};
  struct Tile {
    int left;
    std::set<plat::Color> marks;
    int markLeft, markTop, markRight, markBottom;  // the bounding box of the mark, inclusive
  };
  const Tile tiles[] = {
      {2, {0x0000FF00}, -1, 24, -1, 32},
      {17, {0x0000FF00}, -1, 24, -1, 32},
      {32, {0x0000FF00}, -1, 24, -1, 32},
      {60, {0x0080FF00, 0x0000FF00, 0x00008000}, 62, 23, 72, 33},
  };
  for (const Tile& t : tiles) {
    int left = 99, top = 99, right = -1, bottom = -1;
    for (int y = 21; y <= 36; ++y) {
      for (int x = t.left; x <= t.left + 15; ++x) {
        const plat::Color c = kStartPicture.At(x, y);
        const bool rim = y == 21 || y == 36 || x == t.left || x == t.left + 15;
        const bool corner = (y == 21 || y == 36) && (x == t.left || x == t.left + 15);
        if (corner) {
          EXPECT_EQ(c, kWhite) << x << ", " << y;
        } else if (rim) {
          EXPECT_EQ(c, 0x00C0C0C0u) << x << ", " << y;
        } else if (t.marks.count(c)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        } else {
          EXPECT_TRUE(style.count(c)) << "colour " << std::hex << c << " at " << std::dec << x
                                      << ", " << y;
        }
      }
    }
    SCOPED_TRACE(t.left);
    EXPECT_EQ(top, t.markTop);
    EXPECT_EQ(bottom, t.markBottom);
    if (t.markLeft >= 0) {
      EXPECT_EQ(left, t.markLeft);
      EXPECT_EQ(right, t.markRight);
    } else {
      EXPECT_EQ(right - left + 1, 6);  // the letter's width
    }
  }
}

TEST_F(PanelTest, GoalDotPictureAsTabledAndNonTealExactlyInsideShape11) {
  const char* rows[] = {"tttttt", "ttRRtt", "tRWRRt", "tRRRRt", "ttRRtt", "tttttt"};
  ASSERT_EQ(kGoalDotPicture.width, 6);
  ASSERT_EQ(kGoalDotPicture.height, 6);
  const plat::RectRegion outline = Outline(11);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const char want = rows[y][x];
      const plat::Color c = kGoalDotPicture.At(x, y);
      EXPECT_EQ(c, want == 't' ? 0x00808000u : want == 'R' ? 0x000000FFu : 0x00FFFFFFu)
          << x << ", " << y;
      EXPECT_EQ(want != 't', outline.Contains(x, y)) << x << ", " << y;
    }
  }
}

// Each is sized and clipped by its load handler, once, and keeps no spare region.
TEST_F(PanelTest, LoadHandlersSizeAndClipOnce) {
  struct Case {
    plat::Form<>* form;
    int shape;
    float width, height;
  };
  for (const Case& c : {Case{&frmStart, 13, 1200, 585}, Case{&frmPoint, 11, 90, 90}}) {
    const size_t regions = hb.LiveRegionCount();
    plat::Window& w = c.form->Get();
    SCOPED_TRACE(w.Name());
    EXPECT_EQ(w.Width(), c.width);
    EXPECT_EQ(w.Height(), c.height);
    const auto* state = hb.State(w);
    ASSERT_TRUE(state->region.has_value());
    EXPECT_EQ(state->region->Rects(), Outline(c.shape).Rects());
    EXPECT_EQ(state->outlineChanges, 1u);
    EXPECT_EQ(hb.LiveRegionCount(), regions);
    w.Move(0, 0);
    w.Show();
    EXPECT_EQ(hb.State(w)->outlineChanges, 1u);
  }
  EXPECT_FALSE(frmPoint->Enabled());
}

class ZoneTest : public StageTest {
 protected:
  void SetUp() override {
    ToTitle();
    ASSERT_TRUE(frmStart->Visible());
  }
};

// A press reaches the panel's zones only inside its outline; the left zone asks for a game
// on the press (the right button opens the menu instead), the right zone ends on a click.
TEST_F(ZoneTest, PressesOnThePanel) {
  struct Case {
    const char* what;
    int col, row;
    int16_t button;
    bool release;
    std::string_view scene;
    uint64_t menus;
  };
  const Case cases[] = {
      {"left on a letter tile", 10, 28, plat::kLeftButton, false, taro::kInit, 0},
      {"left on the figure", 25, 9, plat::kLeftButton, false, taro::kInit, 0},
      {"middle on a tile", 40, 30, plat::kMiddleButton, false, taro::kInit, 0},
      {"right on a tile", 10, 28, plat::kRightButton, true, taro::kResetScr, 1},
      {"left on the gap between the zones", 51, 28, plat::kLeftButton, true, taro::kResetScr, 0},
      {"left on the other gap column", 52, 28, plat::kLeftButton, true, taro::kResetScr, 0},
      {"left on a white pixel", 5, 5, plat::kLeftButton, true, taro::kResetScr, 0},
      {"left on a cut tile corner", 2, 21, plat::kLeftButton, true, taro::kResetScr, 0},
      {"press alone on the exit tile", 68, 28, plat::kLeftButton, false, taro::kResetScr, 0},
      {"click on the exit tile", 68, 28, plat::kLeftButton, true, taro::kEnd, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    taro::sScene = taro::kResetScr;
    const uint64_t menus = hb.MenusOpened();
    PressAt(*frmStart, c.col, c.row, c.button);
    if (c.release) hb.InjectRelease(Px(*frmStart).x + c.col, Px(*frmStart).y + c.row, c.button);
    plat::DoEvents();
    EXPECT_EQ(taro::sScene, c.scene);
    EXPECT_EQ(hb.MenusOpened() - menus, c.menus);
  }
}

// Every pixel of the panel, pressed and then released with the left button: on the figure
// and the letter tiles (columns 0 to 50) the press asks for a game; on the exit tile
// (columns 53 to 79) the press does nothing and the click ends the program; a pixel
// outside the outline, white in the picture, does neither.
TEST_F(ZoneTest, EveryPixelDoesWhatItsZoneSays) {
  const plat::PixelGeometry g = Px(*frmStart);
  ASSERT_EQ(g.width, kStartPicture.width);
  ASSERT_EQ(g.height, kStartPicture.height);
  std::vector<std::string> wrong;
  int starts = 0, ends = 0;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      const bool inked = kStartPicture.At(x, y) != kWhite;
      const bool left = inked && x <= 50, right = inked && x >= 53;
      taro::sScene = taro::kResetScr;
      hb.InjectPress(g.x + x, g.y + y);
      plat::DoEvents();
      const std::string_view afterPress = taro::sScene;
      hb.InjectRelease(g.x + x, g.y + y);
      plat::DoEvents();
      const std::string_view afterClick = taro::sScene;
      const std::string_view wantPress = left ? taro::kInit : taro::kResetScr;
      const std::string_view wantClick = right ? taro::kEnd : wantPress;
      if (afterPress != wantPress || afterClick != wantClick)
        wrong.push_back(std::to_string(x) + "," + std::to_string(y) + ": " +
                        std::string(afterPress) + " then " + std::string(afterClick));
      starts += left;
      ends += right;
    }
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels, first " << wrong.front();
  // Both zones hold inked pixels, so neither half of the loop can pass unexercised.
  EXPECT_GT(starts, 800);
  EXPECT_GT(ends, 200);
}

// The start is taken on the press: a release elsewhere changes nothing.
TEST_F(ZoneTest, ReleaseAwayFromTheZoneKeepsTheStart) {
  PressAt(*frmStart, 10, 28);
  plat::DoEvents();
  EXPECT_EQ(taro::sScene, taro::kInit);
  taro::sScene = taro::kResetScr;
  hb.InjectRelease(0, 0);
  plat::DoEvents();
  EXPECT_EQ(taro::sScene, taro::kResetScr);
}

// The menu belongs to frmMenu, made when the menu first opens and never shown.
TEST_F(ZoneTest, MenuOwnerIsMadeOnFirstOpenAndNeverShown) {
  EXPECT_FALSE(taro::frmMenu.Loaded());
  PressAt(*frmStart, 10, 28, plat::kRightButton);
  plat::DoEvents();
  ASSERT_TRUE(taro::frmMenu.Loaded());
  EXPECT_FALSE(hb.State(*taro::frmMenu)->visible);
  EXPECT_EQ(hb.MenusOpened(), 1u);
}

}  // namespace

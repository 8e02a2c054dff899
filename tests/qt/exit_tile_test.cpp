// The start panel's exit tile on a real X server: a press on it quits only when released
// on the panel's outline. The tile's zone reaches past the outline, and a release on a
// pixel the outline cuts away, inside the window's rectangle, is a release beside it.
#include <gtest/gtest.h>

#include <string>

#include "game/main_loop.h"
#include "panels/panels.h"
#include "shaping/shapes.h"
#include "tests/qt/desktop.h"

namespace {

constexpr int kPanelX = 300, kPanelY = 300;  // on the screen, at 15 twips per pixel

TEST(ExitTile, QuitsOnlyWhenReleasedOnTheOutline) {
  taro::BuildShapeTable();  // the panel's outline comes from it when the panel loads
  plat::Window& panel = *taro::frmStart;
  panel.Move(kPanelX * 15, kPanelY * 15);
  panel.Show();
  ASSERT_EQ(desk::XGeometry(desk::XWindowOf(panel)), QRect(kPanelX, kPanelY, 80, 39));
  desk::PumpFor(200);

  struct Case {
    const char* what;
    int releaseX, releaseY;  // of the panel
    bool quits;
  } cases[] = {
      {"released on the tile", 68, 28, true},
      // Column 77 lies inside the 80-pixel window and the tile's zone, beyond the outline.
      {"released where the outline cuts the window away", 77, 20, false},
      {"released off the window", 90, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    taro::sScene = taro::kResetScr;
    desk::PointerTo(kPanelX + 68, kPanelY + 28);
    desk::Run("xdotool mousedown 1");
    desk::PumpFor(100);
    desk::PointerTo(kPanelX + c.releaseX, kPanelY + c.releaseY);
    desk::Run("xdotool mouseup 1");
    desk::PumpFor(150);
    EXPECT_EQ(taro::sScene == taro::kEnd, c.quits) << "scene " << taro::sScene;
  }
  taro::sScene = taro::kPowerOn;
  taro::frmStart.Unload();
}

}  // namespace

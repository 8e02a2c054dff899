// The start panel's exit tile on a real X server: a press on it quits only when released
// on the panel's outline. The tile's zone reaches past the outline, and a release on a
// pixel the outline cuts away, inside the window's rectangle, is a release beside it.
// The window manager's close of a sprite and the session's signals ask the program to end.
#include <gtest/gtest.h>

#include <signal.h>
#include <xcb/xcb.h>

#include <cstring>
#include <string>

#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/window.h"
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

int g_endRequests = 0;

TEST(EndRequest, TheWindowManagersCloseAndTheSessionsSignalsAskToEnd) {
  plat::OnEndRequest([] { ++g_endRequests; });
  g_endRequests = 0;
  static const plat::WindowDesign design{.name = "frmStart", .backColor = plat::RGB(255, 0, 255)};
  plat::Window w(design);
  desk::ShowAt(w, 400, 300, 40, 40);
  xh::Connection& x = desk::X();
  ASSERT_TRUE(x.Ok());
  // What a window manager sends for its close button.
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = xcb_window_t(desk::XWindowOf(w));
  e.type = x.Atom("WM_PROTOCOLS");
  e.data.data32[0] = x.Atom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x.Get(), 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  x.Sync();
  EXPECT_TRUE(desk::PumpUntil([] { return g_endRequests == 1; })) << "the window manager's close";
  raise(SIGTERM);
  EXPECT_TRUE(desk::PumpUntil([] { return g_endRequests == 2; })) << "SIGTERM";
  raise(SIGHUP);
  EXPECT_TRUE(desk::PumpUntil([] { return g_endRequests == 3; })) << "SIGHUP";
  EXPECT_EQ(desk::XMapState(desk::XWindowOf(w)), XCB_MAP_STATE_VIEWABLE) << "the sprite closed itself";
  plat::OnEndRequest(nullptr);
}

}  // namespace

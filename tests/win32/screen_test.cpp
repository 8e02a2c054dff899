// The screen's scale and the metrics the floor line is computed from.
#include <gtest/gtest.h>

#include "platform/api.h"
#include "platform/types.h"
#include "tests/win32/backend_fixture.h"

namespace {

using plat::win32::MendFullScreenHeight;

TEST(MendFullScreenHeightTest, MakesTheSumTheWorkAreaHeight) {
  const struct {
    int32_t reported, caption, workArea, expected;
  } cases[] = {
      {719, 19, 738, 719},  // the two agree: left alone
      {779, 19, 768, 749},  // wine without a taskbar: the sum overshoots the screen
      {779, 19, 742, 723},  // wine with a 26-pixel taskbar
      {700, 23, 738, 715},  // a sum short of the work area is mended as well
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MendFullScreenHeight(c.reported, c.caption, c.workArea), c.expected) << c.reported;
    EXPECT_EQ(MendFullScreenHeight(c.reported, c.caption, c.workArea) + c.caption, c.workArea);
  }
}

class ScreenTest : public win32test::BackendTest {};

TEST_F(ScreenTest, FloorMetricsAddUpToTheWorkAreaHeight) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(plat::GetSystemMetrics(SM_CYFULLSCREEN) + plat::GetSystemMetrics(SM_CYCAPTION),
            work.bottom - work.top);
  EXPECT_EQ(plat::GetSystemMetrics(SM_CYCAPTION), ::GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(ScreenTest, ScaleAndSizeAreThoseOfThePrimaryScreen) {
  HDC dc = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  EXPECT_FLOAT_EQ(plat::Screen.TwipsPerPixelX(), 1440.0f / float(dpiX));
  EXPECT_FLOAT_EQ(plat::Screen.TwipsPerPixelY(), 1440.0f / float(dpiY));
  EXPECT_EQ(win32test::Backend().ScreenWidthPx(), ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(win32test::Backend().ScreenHeightPx(), ::GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace

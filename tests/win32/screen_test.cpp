// The screen as the backend reports it, and the metrics the floor line is computed from.
#include <gtest/gtest.h>

#include "platform/api.h"
#include "platform/types.h"
#include "platform/work_area.h"
#include "tests/win32/backend_fixture.h"

namespace {

// Compares the screen facts the backend reports with what Win32 answers on the same machine, so
// the tests assume no resolution or scale.
class ScreenTest : public win32test::BackendTest {};

TEST_F(ScreenTest, FloorMetricsAddUpToTheWorkAreaHeight) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The two metrics have to fill the work area between them: with a work area 1040 pixels high and
  // a caption of 23, the first must be 1017.
  EXPECT_EQ(plat::GetSystemMetrics(SM_CYFULLSCREEN) + plat::GetSystemMetrics(SM_CYCAPTION),
            work.bottom - work.top);
  EXPECT_EQ(plat::GetSystemMetrics(SM_CYCAPTION), ::GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(ScreenTest, ScaleSizeAndWorkAreaAreThoseOfThePrimaryScreen) {
  HDC dc = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  const plat::ScreenInfo s = win32test::Backend().Screen();
  // An inch has 1440 twips, so this is twips per pixel: 15 at 96 dpi, 12 at 120. The width checked
  // last is the pixel width times this factor.
  EXPECT_FLOAT_EQ(s.tppX, 1440.0f / float(dpiX));
  EXPECT_FLOAT_EQ(s.tppY, 1440.0f / float(dpiY));
  EXPECT_EQ(s.scale, 1);
  const plat::DesktopFacts& d = win32test::Backend().Desktop();
  const int32_t width = ::GetSystemMetrics(SM_CXSCREEN);
  EXPECT_EQ(d.primary, (plat::Rect{0, 0, width, ::GetSystemMetrics(SM_CYSCREEN)}));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(d.workArea, (plat::Rect{work.left, work.top, work.right, work.bottom}));
  EXPECT_EQ(plat::CurrentGameArea().work,
            (plat::Rect{work.left, work.top, work.right, work.bottom}));
  EXPECT_FLOAT_EQ(plat::Screen.Width(), float(width) * s.tppX);
}

}  // namespace

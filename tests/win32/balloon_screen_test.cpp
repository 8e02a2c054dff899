// The game's balloon on the real window system: shown again with a shorter text, its ends
// move into the place where the strip stood, and must show their own pictures there.
#include <gtest/gtest.h>

#include "balloon/balloon.h"
#include "platform/window.h"
#include "tests/win32/backend_fixture.h"

namespace {

COLORREF ScreenPixel(int32_t x, int32_t y) {
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

// Every pixel of the end inside its outline (the picture's pixels that are not red).
void ExpectEndShowsPicture(plat::Window& end, const plat::Picture& picture) {
  const int32_t left = end.Pixels().x, top = end.Pixels().y;
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) == 0x000000FF) continue;
      ASSERT_EQ(ScreenPixel(left + x, top + y), picture.At(x, y))
          << end.Name() << " " << x << ", " << y;
    }
  }
}

class BalloonScreenTest : public win32test::BackendTest {
 protected:
  void TearDown() override {
    taro::frmL.Unload();
    taro::frmC.Unload();
    taro::frmR.Unload();
  }
};

TEST_F(BalloonScreenTest, EndsShowTheirPicturesAfterAShorterMessage) {
  taro::BuildCapTable();
  const double x = 400 * 15, y = 400 * 15;
  for (const char* text : {"Good luck to examination...", "Ready...", "GO!"}) {
    SCOPED_TRACE(text);
    // As the countdown does it: one pump, then a pause with none. What the windows show
    // must be settled by that one pump, not by events that come in later.
    taro::ShowBalloon(text, x, y, 1);
    win32test::Backend().Pump();
    ::Sleep(300);
    ExpectEndShowsPicture(*taro::frmL, taro::Picture1[2]);
    ExpectEndShowsPicture(*taro::frmR, taro::Picture1[3]);
  }
}

}  // namespace

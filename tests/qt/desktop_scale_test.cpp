// The desktop's scale from the places desktops put it, and the whole factor k it gives:
// every way a desktop says "twice" gives 2, never 4, and k is 1 at 96 and 120 dpi, 2 at
// 144 and 192, 3 at 288 and at 192 with a global factor of 1.5.
#include <gtest/gtest.h>

#include "platform/qt/desktop_scale.h"

namespace {

using plat::qt::DesktopScale;
using plat::qt::ScaleSources;
using plat::qt::WholeScale;

TEST(DesktopScale, EachDesktopsWayOfSayingItsScaleGivesTheSameWholeFactor) {
  struct Case {
    const char* what;
    const char *qtScale, *qtScreens, *gdk;
    double xftDpi;
    int32_t k;
  } cases[] = {
      {"nothing set", "", "", "", 0, 1},
      {"96 dpi", "", "", "", 96, 1},
      {"120 dpi", "", "", "", 120, 1},
      {"144 dpi", "", "", "", 144, 2},
      {"192 dpi", "", "", "", 192, 2},
      {"288 dpi", "", "", "", 288, 3},
      {"a global factor of 2 at 96 dpi", "2", "", "", 96, 2},
      // The global factor multiplies a screen's own scale, however the screen says it.
      {"a global factor of 1.5 at 192 dpi", "1.5", "", "", 192, 3},
      {"a global factor of 1.5 on a screen factor of 2", "1.5", "2", "", 96, 3},
      {"a global factor of 1.5 with GDK_SCALE 2", "1.5", "", "2", 96, 3},
      {"a screen factor of 2 at 96 dpi", "", "2", "", 96, 2},
      {"a screen factor of 2 at 192 dpi", "", "2", "", 192, 2},
      {"the screen's own entry by name", "", "DP-1=1;screen=2", "", 96, 2},
      {"another screen's entry only", "", "DP-1=3", "", 192, 2},
      {"the first of a list", "", "2;1", "", 96, 2},
      {"GDK_SCALE at 96 dpi", "", "", "2", 96, 2},
      {"GDK_SCALE with 192 dpi", "", "", "2", 192, 2},
      {"garbage everywhere", "x", "-1", "0", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScaleSources sources{c.qtScale, c.qtScreens, c.gdk, c.xftDpi};
    EXPECT_EQ(WholeScale(DesktopScale(sources, "screen", 0)), c.k);
  }
}

TEST(DesktopScale, TheWholeFactorIsTheNearestAndAtLeastOne) {
  EXPECT_EQ(WholeScale(0.4), 1);
  EXPECT_EQ(WholeScale(1.25), 1);
  EXPECT_EQ(WholeScale(1.5), 2);
  EXPECT_EQ(WholeScale(2.49), 2);
  EXPECT_EQ(WholeScale(2.5), 3);
  EXPECT_EQ(DesktopScale(ScaleSources{"", "", "", 144}, "screen", 0), 1.5);
}

}  // namespace

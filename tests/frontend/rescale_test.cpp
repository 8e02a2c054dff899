// A new scale taken between the title's passes: each window is laid out at it and made
// again, its place, size, elements and outline K times their logical size.
#include <vector>

#include "tests/support/headless_fixture.h"

using plat::Form;
using plat::PixelGeometry;
using plat::Rect;

namespace {

constexpr plat::LabelDesign kZone[] = {{.left = 150, .top = 0, .width = 300, .height = 150}};
constexpr plat::WindowDesign kPanel{.name = "frmTestPanel", .left = 1500, .top = 3000,
                                    .width = 480, .height = 480, .labels = kZone};

class RescaleTest : public HeadlessTest {
 protected:
  ~RescaleTest() override {
    panel.Unload();
    hidden.Unload();
  }
  Form<> panel{kPanel};
  Form<> hidden{kSprite};
};

TEST_F(RescaleTest, ANewScaleLaysOutAndRemakesEveryWindowAtTheTitlesWait) {
  panel->Show();
  ASSERT_TRUE(panel->ApplyOutline(std::vector<Rect>{{0, 0, 16, 32}}));
  hidden->SetVisible(false);
  const uint64_t before = StateOf(*panel).id;

  plat::headless::ScreenConfig two = hb.Config();
  two.scale = 2;
  hb.Configure(two);
  plat::WaitForEvent(0);

  const plat::headless::WindowState& s = StateOf(*panel);
  EXPECT_NE(s.id, before);
  EXPECT_EQ(s.geometry, (PixelGeometry{200, 400, 64, 64}));
  EXPECT_TRUE(s.visible);
  ASSERT_EQ(s.surface->labels.size(), 1u);
  EXPECT_EQ(s.surface->labels[0], (Rect{20, 0, 60, 20}));
  ASSERT_TRUE(s.region);
  EXPECT_TRUE(s.region->Contains(31, 63));
  EXPECT_FALSE(s.region->Contains(32, 0)) << "the outline is not at the new scale";
  EXPECT_FALSE(StateOf(*hidden).visible);
  EXPECT_EQ(StateOf(*hidden).geometry.width, 64);

  const uint64_t calls = hb.ScreenCalls();
  plat::WaitForEvent(0);
  EXPECT_EQ(hb.ScreenCalls(), calls) << "laid out again at the same scale";
}

// A title that keeps sending (a window that keeps it raising) never waits: the scale is
// taken between its passes all the same, and a plain sleep, as in play, takes none.
TEST_F(RescaleTest, ANewScaleIsTakenBetweenBusyTitlePassesAndNotInAPlainSleep) {
  panel->Show();
  plat::headless::ScreenConfig two = hb.Config();
  two.scale = 2;
  hb.Configure(two);
  const uint64_t before = StateOf(*panel).id;

  plat::Sleep(0);
  EXPECT_EQ(StateOf(*panel).id, before) << "made again in a sleep of play";
  EXPECT_EQ(StateOf(*panel).geometry.width, 32);

  plat::SleepOnTitle(0);
  EXPECT_NE(StateOf(*panel).id, before);
  EXPECT_EQ(StateOf(*panel).geometry, (PixelGeometry{200, 400, 64, 64}));
  EXPECT_TRUE(StateOf(*panel).visible);
}

}  // namespace

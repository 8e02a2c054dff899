// What the window system does to a window unasked (moves it, hides it, destroys it) is
// put right by the next pass that sets the window as it was, and a pass with nothing to
// put right sends nothing.
#include <optional>
#include <vector>

#include "tests/support/headless_fixture.h"

using plat::Form;
using plat::PixelGeometry;
using plat::Window;

namespace {

int g_clicks = 0;
void CountClick() { ++g_clicks; }

constexpr plat::WindowDesign kPanel{.name = "frmTestPanel", .left = 1500, .top = 3000,
                                    .width = 480, .height = 480, .backColor = 0x00000000,
                                    .click = CountClick};

class DisturbanceTest : public HeadlessTest {
 protected:
  DisturbanceTest() {
    g_clicks = 0;
    Pass();
  }
  ~DisturbanceTest() override { panel.Unload(); }

  // The title's pass: the panel where the arrangement puts it, shown and on top.
  void Pass() {
    panel->Move(1500, 3000);
    panel->Show();
    plat::DoEvents();
  }
  // Calls a pass sends to the window system.
  uint64_t SentByPass() {
    const uint64_t before = hb.ScreenCalls();
    Pass();
    return hb.ScreenCalls() - before;
  }

  Form<> panel{kPanel};
  static constexpr PixelGeometry kPlace{100, 200, 32, 32};
};

TEST_F(DisturbanceTest, APassWithNothingToPutRightSendsNothing) {
  EXPECT_EQ(SentByPass(), 0u);
}

TEST_F(DisturbanceTest, AMoveByAnotherProgramIsUndoneByTheNextPass) {
  hb.At(0, [&] { hb.MoveFromOutside(*panel, 300, 40); });
  plat::DoEvents();
  ASSERT_EQ(StateOf(*panel).geometry.x, 300);
  EXPECT_GT(SentByPass(), 0u);
  EXPECT_EQ(StateOf(*panel).geometry, kPlace);
  EXPECT_EQ(SentByPass(), 0u) << "put right, the window is not sent its place again";
}

TEST_F(DisturbanceTest, AWindowHiddenByTheDesktopIsShownAndRaisedByTheNextPass) {
  const uint64_t foreign = hb.AddForeignWindow({0, 0, 400, 400});
  hb.At(0, [&] { hb.HideFromOutside(*panel); });
  plat::DoEvents();
  ASSERT_FALSE(StateOf(*panel).visible);
  Pass();
  EXPECT_TRUE(StateOf(*panel).visible);
  EXPECT_EQ(hb.Windows().back(), &StateOf(*panel)) << "shown again under another window";
  EXPECT_EQ(hb.HitTest(110, 210), &StateOf(*panel));
  EXPECT_EQ(SentByPass(), 0u);
  hb.RemoveForeign(foreign);
}

TEST_F(DisturbanceTest, ASpriteDestroyedFromOutsideIsMadeAgainAsItWas) {
  ASSERT_TRUE(panel->ApplyOutline(std::vector<plat::Rect>{{0, 0, 16, 32}}));
  const uint64_t before = StateOf(*panel).id;
  hb.At(0, [&] { hb.DestroyFromOutside(*panel); });
  plat::DoEvents();  // made again once the pump that told it has returned
  const plat::headless::WindowState& s = StateOf(*panel);
  EXPECT_NE(s.id, before);
  EXPECT_EQ(s.geometry, kPlace);
  EXPECT_TRUE(s.visible);
  ASSERT_TRUE(s.region);
  EXPECT_TRUE(s.region->Contains(5, 5));
  EXPECT_FALSE(s.region->Contains(20, 5)) << "the outline was not given to the new window";
  EXPECT_EQ(hb.LiveWindowCount(), 1u);

  hb.InjectClick(105, 205);
  plat::DoEvents();
  EXPECT_EQ(g_clicks, 1) << "the new window takes no press";
  EXPECT_EQ(SentByPass(), 0u);
}

TEST_F(DisturbanceTest, AWindowTouchedBeforeThePumpEndsIsMadeAgainFirst) {
  hb.At(0, [&] {
    hb.DestroyFromOutside(*panel);
    panel->Move(3000, 3000);  // a handler in the same pump, before the remake
  });
  plat::DoEvents();
  EXPECT_EQ(StateOf(*panel).geometry, (PixelGeometry{200, 200, 32, 32}));
  EXPECT_TRUE(StateOf(*panel).visible);
  EXPECT_EQ(hb.LiveWindowCount(), 1u);
}

TEST_F(DisturbanceTest, AHiddenSpriteDestroyedFromOutsideComesBackHidden) {
  panel->SetVisible(false);
  hb.At(0, [&] { hb.DestroyFromOutside(*panel); });
  plat::DoEvents();
  EXPECT_FALSE(StateOf(*panel).visible);
  Pass();
  EXPECT_TRUE(StateOf(*panel).visible);
}

TEST_F(DisturbanceTest, ANewWindowManagerHasTheSpritesRaisedInTheirOrderAtOnce) {
  Form<> above{kSprite};
  above->Move(1500, 3000);
  above->Show();  // made and shown last: above the panel
  const uint64_t foreign = hb.AddForeignWindow({0, 0, 400, 400});
  hb.At(0, [&] { hb.NewWindowManager(foreign); });
  plat::DoEvents();  // in play too: no Show is needed
  const std::vector<const plat::headless::WindowState*> order = hb.Windows();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &StateOf(*panel));
  EXPECT_EQ(order[1], &StateOf(*above));
  EXPECT_EQ(hb.HitTest(110, 210), &StateOf(*above)) << "the sprites were left under the other window";
  const uint64_t calls = hb.ScreenCalls();
  above->Show();
  EXPECT_EQ(hb.ScreenCalls(), calls) << "raised once, the top sprite is raised again";
  hb.RemoveForeign(foreign);
  above.Unload();
}

// A new window manager of the other kind: every sprite is made again, in place, shaped,
// shown or hidden as it was, in the program's order above the other program's window.
TEST_F(DisturbanceTest, SpritesOutdatedByANewWindowManagerAreMadeAgainInTheirOrder) {
  ASSERT_TRUE(panel->ApplyOutline(std::vector<plat::Rect>{{0, 0, 16, 32}}));
  Form<> above{kSprite}, hidden{kSprite};
  above->Move(1800, 3000);
  above->Show();
  hidden->Move(0, 0);
  const uint64_t foreign = hb.AddForeignWindow({0, 0, 400, 400});
  const uint64_t panelBefore = StateOf(*panel).id, aboveBefore = StateOf(*above).id;
  hb.At(0, [&] {
    hb.NewWindowManager(foreign);
    hb.WindowsOutdated();
  });
  plat::DoEvents();  // in play too: no pass is needed
  EXPECT_NE(StateOf(*panel).id, panelBefore);
  EXPECT_NE(StateOf(*above).id, aboveBefore);
  EXPECT_EQ(hb.LiveWindowCount(), 3u) << "an outdated window was left behind";
  EXPECT_EQ(StateOf(*panel).geometry, kPlace);
  EXPECT_EQ(StateOf(*above).geometry, (PixelGeometry{120, 200, 32, 32}));
  EXPECT_FALSE(StateOf(*hidden).visible);
  std::vector<const plat::headless::WindowState*> order = hb.Windows();
  std::erase_if(order, [](const auto* w) { return !w->visible; });
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &StateOf(*panel));
  EXPECT_EQ(order[1], &StateOf(*above));
  EXPECT_EQ(hb.HitTest(105, 205), &StateOf(*panel)) << "the remade panel lies under the other window";
  ASSERT_TRUE(StateOf(*panel).region);
  EXPECT_FALSE(StateOf(*panel).region->Contains(20, 5)) << "the outline was not given to the new window";

  hb.InjectClick(105, 205);
  plat::DoEvents();
  EXPECT_EQ(g_clicks, 1) << "the new window takes no press";
  const uint64_t calls = hb.ScreenCalls();
  above->Move(1800, 3000);
  above->Show();
  EXPECT_EQ(hb.ScreenCalls(), calls) << "made again, the top sprite is sent its state again";
  hb.RemoveForeign(foreign);
  above.Unload();
  hidden.Unload();
}

}  // namespace

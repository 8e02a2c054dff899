// The game's screen and floor on desktops of one and two monitors, and what a sprite is
// let show: only the part inside the game's work area.
#include <optional>
#include <string>
#include <vector>

#include "platform/work_area.h"
#include "tests/support/headless_fixture.h"

using plat::Dock;
using plat::Form;
using plat::PixelGeometry;
using plat::Rect;
using plat::Window;
using plat::headless::ScreenConfig;

namespace {

// Docks as panels publish them: reserving from the whole screen's edge, along `m`.
Dock BottomBar(const Rect& m, int32_t height, int32_t screenBottom) {
  Dock d;
  d.frame = {m.left, m.bottom - height, m.right, m.bottom};
  d.strut.bottom = screenBottom - (m.bottom - height);
  d.strut.bottomStartX = m.left;
  d.strut.bottomEndX = m.right - 1;
  return d;
}
Dock TopBar(const Rect& m, int32_t height) {
  Dock d;
  d.frame = {m.left, m.top, m.right, m.top + height};
  d.strut.top = m.top + height;
  d.strut.topStartX = m.left;
  d.strut.topEndX = m.right - 1;
  return d;
}
Dock LeftBar(const Rect& m, int32_t width) {
  Dock d;
  d.frame = {m.left, m.top, m.left + width, m.bottom};
  d.strut.left = m.left + width;
  d.strut.leftStartY = m.top;
  d.strut.leftEndY = m.bottom - 1;
  return d;
}

// A dock that reserves nothing, as one that hides by itself publishes.
Dock Unreserved(const Rect& frame) {
  Dock d;
  d.frame = frame;
  return d;
}

constexpr Rect kOne{0, 0, 1024, 768};
// A 1920 x 1080 monitor and a 1280 x 1024 one side by side on a 3200 x 1080 screen.
constexpr Rect kBigLeft{0, 0, 1920, 1080}, kSmallRight{1920, 0, 3200, 1024};
constexpr Rect kSmallLeft{0, 0, 1280, 1024}, kBigRight{1280, 0, 3200, 1080};

struct FloorCase {
  const char* name;
  int32_t width, height;        // the whole screen
  std::vector<Rect> monitors;   // the primary first; none: one, the whole screen
  std::vector<Dock> docks;
  std::optional<int32_t> workAreaTop, workAreaBottom;  // published across the screen; none: not
  Rect monitor;                 // the game's screen, on the whole screen
  Rect work;                    // relative to its corner
};

const FloorCase kFloors[] = {
    {"one monitor, bar at the bottom", 1024, 768, {}, {BottomBar(kOne, 30, 768)}, 0, 738,
     kOne, {0, 0, 1024, 738}},
    {"one monitor, no bar, no work area", 1024, 768, {}, {}, {}, {}, kOne, kOne},
    {"one monitor, a bar known only by the work area", 1024, 768, {}, {}, 0, 738, kOne,
     {0, 0, 1024, 738}},
    {"one monitor, struts and no work area", 1024, 768, {}, {BottomBar(kOne, 19, 768)}, {}, {},
     kOne, {0, 0, 1024, 749}},
    {"one monitor, bar at the top", 1024, 768, {}, {TopBar(kOne, 27)}, 27, 768, kOne,
     {0, 27, 1024, 768}},
    {"one monitor, bar at the left", 1024, 768, {}, {LeftBar(kOne, 40)}, {}, {}, kOne,
     {40, 0, 1024, 768}},
    {"a work area shallower than the strut: the strut holds", 1024, 768, {},
     {BottomBar(kOne, 30, 768)}, 0, 748, kOne, {0, 0, 1024, 738}},
    {"a work area deeper than any dock accounts for: a bar not seen", 1024, 768, {},
     {BottomBar(kOne, 30, 768)}, 0, 700, kOne, {0, 0, 1024, 700}},
    {"a strut that names no stretch reserves the whole edge", 1024, 768, {},
     {Dock{.strut = {.bottom = 24}}}, {}, {}, kOne, {0, 0, 1024, 744}},
    {"a strut that would leave nothing is not believed", 1024, 768, {},
     {BottomBar({0, -40, 1024, 768}, 800, 768)}, {}, {}, kOne, kOne},
    {"two monitors, primary left, bar on it", 3200, 1080, {kBigLeft, kSmallRight},
     {BottomBar(kBigLeft, 30, 1080)}, 0, 1050, kBigLeft, {0, 0, 1920, 1050}},
    {"two monitors, primary left, bar on the other", 3200, 1080, {kBigLeft, kSmallRight},
     {BottomBar(kSmallRight, 30, 1080)}, 0, 994, kBigLeft, {0, 0, 1920, 1080}},
    {"two monitors, primary right, bar on it", 3200, 1080, {kBigRight, kSmallLeft},
     {BottomBar(kBigRight, 30, 1080)}, 0, 1050, kBigRight, {0, 0, 1920, 1050}},
    {"two monitors, primary right, bar on the other", 3200, 1080, {kBigRight, kSmallLeft},
     {BottomBar(kSmallLeft, 30, 1080)}, 0, 994, kBigRight, {0, 0, 1920, 1080}},
    {"two monitors of one height, bar on the other", 3200, 1080, {kBigLeft, {1920, 0, 3200, 1080}},
     {BottomBar({1920, 0, 3200, 1080}, 30, 1080)}, 0, 1050, kBigLeft, {0, 0, 1920, 1080}},
    {"two monitors, struts and no work area", 3200, 1080, {kBigRight, kSmallLeft},
     {BottomBar(kBigRight, 19, 1080)}, {}, {}, kBigRight, {0, 0, 1920, 1061}},
    {"the primary shorter than the screen, bar on it", 3200, 1080, {kSmallRight, kBigLeft},
     {BottomBar(kSmallRight, 30, 1080)}, 0, 994, kSmallRight, {0, 0, 1280, 994}},
    {"a top bar on the other monitor", 3200, 1080, {kBigLeft, kSmallRight},
     {TopBar(kSmallRight, 27)}, 27, 1080, kBigLeft, {0, 0, 1920, 1080}},
    // Docks that reserve nothing: a taskbar of their own thickness where they touch an edge.
    {"a dock with no strut at the bottom, with a top bar", 1280, 800, {},
     {TopBar({0, 0, 1280, 800}, 27), Unreserved({487, 751, 793, 800})}, 27, 800,
     {0, 0, 1280, 800}, {0, 27, 1280, 751}},
    {"a dock with no strut sliding away: the floor follows it", 1280, 800, {},
     {Unreserved({487, 790, 793, 839})}, {}, {}, {0, 0, 1280, 800}, {0, 0, 1280, 790}},
    {"a dock with no strut wholly hidden", 1280, 800, {}, {Unreserved({487, 800, 793, 849})},
     {}, {}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
    {"a dock with no strut along the left edge", 1280, 800, {}, {Unreserved({0, 100, 48, 700})},
     {}, {}, {0, 0, 1280, 800}, {48, 0, 1280, 800}},
    {"a dock with no strut that touches no edge", 1280, 800, {},
     {Unreserved({487, 700, 793, 749})}, {}, {}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
    {"a dock with no strut on the other monitor", 3200, 1080, {kBigLeft, kSmallRight},
     {Unreserved({2000, 980, 2400, 1024})}, {}, {}, kBigLeft, {0, 0, 1920, 1080}},
};

ScreenConfig ConfigOf(const FloorCase& c) {
  ScreenConfig s;
  s.widthPx = c.width;
  s.heightPx = c.height;
  s.monitors = c.monitors;
  s.docks = c.docks;
  s.workAreaPublished = c.workAreaTop.has_value();
  s.workAreaTopPx = c.workAreaTop.value_or(0);
  s.workAreaHeightPx = c.workAreaBottom.value_or(c.height) - s.workAreaTopPx;
  return s;
}

class GameAreaTest : public HeadlessTest {
 protected:
  Form<> sprite{kSprite};
  ~GameAreaTest() override { sprite.Unload(); }
};

TEST_F(GameAreaTest, TheFloorIsTheTopOfTheBarsOnThePrimaryMonitor) {
  for (const FloorCase& c : kFloors) {
    SCOPED_TRACE(c.name);
    hb.Configure(ConfigOf(c));
    const plat::GameArea& area = plat::CurrentGameArea();
    EXPECT_EQ(area.monitor, c.monitor);
    EXPECT_EQ(area.work, c.work);
    EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYFULLSCREEN) +
                  plat::GetSystemMetrics(plat::SM_CYCAPTION),
              c.work.bottom);
    EXPECT_EQ(plat::Screen.Width(), float(c.monitor.right - c.monitor.left) * 15);
    EXPECT_EQ(plat::Screen.Height(), float(c.monitor.bottom - c.monitor.top) * 15);
    // Places count from the game's screen's corner.
    sprite->Move(150, 300);
    EXPECT_EQ(StateOf(*sprite).geometry,
              (PixelGeometry{c.monitor.left + 10, c.monitor.top + 20, 32, 32}));
  }
}

// ---- The clip.

class ClipTest : public HeadlessTest {
 protected:
  static constexpr plat::Color kBackdrop = 0x00707060;
  Form<> sprite{kSprite};
  ~ClipTest() override { sprite.Unload(); }

  // A bar of 30 at the bottom that the compositor draws, so that the render shows exactly
  // what the sprites are let show.
  static ScreenConfig PanelDrawnOver() {
    ScreenConfig s;
    s.docks = {BottomBar(kOne, 30, 768)};
    s.taskbarsDrawn = false;
    return s;
  }
  const plat::headless::WindowState* At(int32_t x, int32_t y) const { return hb.HitTest(x, y); }
};

TEST_F(ClipTest, ASpriteHalfBelowTheFloorShowsAndTakesOnlyItsUpperPart) {
  hb.Configure(PanelDrawnOver());
  Window& w = *sprite;
  w.Move(1500, 722 * 15);  // rows 722 to 753; the floor at 738
  w.Show();
  const plat::headless::Image image = hb.Render();
  EXPECT_EQ(image.At(110, 722), 0x00000000u);
  EXPECT_EQ(image.At(110, 737), 0x00000000u);
  EXPECT_EQ(image.At(110, 738), kBackdrop);
  EXPECT_EQ(image.At(110, 753), kBackdrop);
  EXPECT_EQ(At(110, 737), hb.State(w));
  EXPECT_EQ(At(110, 738), nullptr);
  EXPECT_EQ(w.Outline(), nullptr);  // the game's own idea of the window is unchanged

  // Along the floor the part stays: a move sends the place alone. Wholly above it, the
  // window shows all of itself again, as it did before any clip.
  uint64_t before = hb.ScreenCalls();
  w.SetLeft(3000);
  EXPECT_EQ(hb.ScreenCalls(), before + 1);
  w.SetTop(700 * 15);
  EXPECT_FALSE(hb.State(w)->region.has_value());
  before = hb.ScreenCalls();
  w.SetTop(690 * 15);
  EXPECT_EQ(hb.ScreenCalls(), before + 1);
}

TEST_F(ClipTest, AShapedSpriteKeepsItsOutlineAndShowsItCutAtTheFloor) {
  hb.Configure(PanelDrawnOver());
  Window& w = *sprite;
  ASSERT_EQ(plat::SetWindowRgn(w.hWnd(), MakeRegion({{0, 0, 10, 20}, {10, 20, 32, 32}}), true), 1);
  w.Move(0, 710 * 15);  // rows 710 to 741
  w.Show();
  const std::vector<Rect> own{{0, 0, 10, 20}, {10, 20, 32, 32}};
  ASSERT_NE(w.Outline(), nullptr);
  EXPECT_EQ(*w.Outline(), own);
  ASSERT_TRUE(hb.State(w)->region.has_value());
  EXPECT_EQ(hb.State(w)->region->Rects(), (std::vector<Rect>{{0, 0, 10, 20}, {10, 20, 32, 28}}));
  // Sunk wholly below the floor it shows nothing, and risen out of it all of its outline.
  w.SetTop(740 * 15);
  EXPECT_TRUE(hb.State(w)->region->Rects().empty());
  w.SetTop(700 * 15);
  EXPECT_EQ(hb.State(w)->region->Rects(), own);
}

TEST_F(ClipTest, NothingShowsOnTheOtherMonitor) {
  ScreenConfig s;
  s.widthPx = 3200;
  s.heightPx = 1080;
  s.monitors = {kBigRight, kSmallLeft};
  s.docks = {BottomBar(kBigRight, 30, 1080)};
  s.workAreaHeightPx = 1050;
  s.taskbarsDrawn = false;
  hb.Configure(s);
  Window& w = *sprite;
  w.Move(-40 * 15, 500 * 15);  // wholly left of the primary's edge, at root x 1240
  w.Show();
  EXPECT_EQ(hb.State(w)->geometry.x, 1240);
  EXPECT_EQ(hb.Render().At(1250, 510), kBackdrop);
  EXPECT_EQ(At(1250, 510), nullptr);
  w.SetLeft(-16 * 15);  // across the edge: the half on the primary shows
  const plat::headless::Image image = hb.Render();
  EXPECT_EQ(image.At(1270, 510), kBackdrop);
  EXPECT_EQ(image.At(1280, 510), 0x00000000u);
  EXPECT_EQ(At(1279, 510), nullptr);
  EXPECT_EQ(At(1280, 510), hb.State(w));
}

// Beyond the edge of the whole screen nothing shows anyway: a bomb flying in there, or
// a hidden window put anywhere, sends nothing but its places.
TEST_F(ClipTest, WhereNothingCouldShowNoClipIsSent) {
  hb.Configure(PanelDrawnOver());
  Window& w = *sprite;
  w.Move(-60 * 15, 400 * 15);
  w.Show();
  const uint64_t before = hb.ScreenCalls();
  for (int32_t x = -55; x <= 40; x += 5) w.SetLeft(float(x * 15));
  EXPECT_EQ(hb.ScreenCalls(), before + 20);
  EXPECT_EQ(hb.State(w)->outlineChanges, 0u);

  w.SetVisible(false);
  w.Move(100 * 15, 750 * 15);
  w.Move(100 * 15, 700 * 15);
  w.Move(100 * 15, 760 * 15);
  EXPECT_EQ(hb.State(w)->outlineChanges, 0u);
  w.SetVisible(true);  // told what to show before it shows
  EXPECT_EQ(hb.State(w)->outlineChanges, 1u);
  EXPECT_TRUE(hb.State(w)->region->Rects().empty());
}

// Between two logical pixels the floor rounds down the screen (metrics), and the clip
// cuts at the device pixel where the taskbar begins.
TEST_F(ClipTest, AtAScaleTheCutIsAtTheTaskbarsDevicePixel) {
  ScreenConfig s = PanelDrawnOver();
  s.scale = 2;
  s.docks = {};  // the bar known by the work area alone, its top at device row 1475
  s.workAreaBottomDevicePx = 1475;
  hb.Configure(s);
  EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYFULLSCREEN) +
                plat::GetSystemMetrics(plat::SM_CYCAPTION),
            738);
  Window& w = *sprite;
  w.Move(1500, (738 - 32) * 15);  // on the floor: device rows 1412 to 1475
  w.Show();
  ASSERT_TRUE(hb.State(w)->region.has_value());
  EXPECT_EQ(hb.State(w)->region->Rects(), (std::vector<Rect>{{0, 0, 64, 63}}));
}

// A new floor moves the clip of a window that stands still, at its next placing.
TEST_F(ClipTest, ANewWorkAreaCutsAtTheNewFloor) {
  hb.Configure(PanelDrawnOver());
  Window& w = *sprite;
  w.Move(1500, 706 * 15);  // rows 706 to 737, on the floor
  w.Show();
  EXPECT_FALSE(hb.State(w)->region.has_value());
  ScreenConfig taller = PanelDrawnOver();
  taller.docks = {BottomBar(kOne, 40, 768)};
  hb.Configure(taller);
  w.Move(1500, 706 * 15);
  ASSERT_TRUE(hb.State(w)->region.has_value());
  EXPECT_EQ(hb.State(w)->region->Rects(), (std::vector<Rect>{{0, 0, 32, 22}}));
}

// Where the window system draws a new outline late, a sprite cut at the floor or at a bar
// on the right is sent the size of its part, its own outline kept; cut at a bar on the
// left, it is outlined as elsewhere; with nothing inside, it is hidden.
struct LateCase {
  const char* name;
  std::vector<Dock> docks;
  std::optional<std::vector<Rect>> outline;  // the sprite's own; none: its rectangle
  int32_t x, y;                              // where it stands, logical pixels
  PixelGeometry sent;
  std::optional<std::vector<Rect>> region;   // as the window system holds it
};

const Rect kShaped[] = {{0, 0, 10, 20}, {10, 20, 32, 32}};
const LateCase kLate[] = {
    {"half below the floor", {BottomBar(kOne, 30, 768)}, {}, 100, 722, {100, 722, 32, 16}, {}},
    {"a shaped sprite across the floor", {BottomBar(kOne, 30, 768)},
     std::vector<Rect>(std::begin(kShaped), std::end(kShaped)), 100, 710, {100, 710, 32, 28},
     std::vector<Rect>(std::begin(kShaped), std::end(kShaped))},
    {"across a bar on the right", {Unreserved({1000, 0, 1024, 768})}, {}, 990, 300,
     {990, 300, 10, 32}, {}},
    {"across a bar on the left", {LeftBar(kOne, 40)}, {}, 20, 300, {20, 300, 32, 32},
     std::vector<Rect>{{20, 0, 32, 32}}},
    {"wholly above the floor", {BottomBar(kOne, 30, 768)}, {}, 100, 706, {100, 706, 32, 32}, {}},
};

TEST_F(ClipTest, WhereOutlinesAreDrawnLateASpriteIsCutByItsSize) {
  for (const LateCase& c : kLate) {
    SCOPED_TRACE(c.name);
    ScreenConfig s = PanelDrawnOver();
    s.docks = c.docks;
    s.workAreaPublished = false;
    s.outlineLate = true;
    hb.Configure(s);
    Window& w = *sprite;
    if (c.outline) {
      ASSERT_TRUE(w.ApplyOutline(*c.outline));
    }
    w.Move(float(c.x * 15), float(c.y * 15));
    w.Show();
    EXPECT_EQ(hb.State(w)->geometry, c.sent);
    EXPECT_EQ(hb.State(w)->visible, true);
    if (c.region) {
      ASSERT_TRUE(hb.State(w)->region.has_value());
      EXPECT_EQ(hb.State(w)->region->Rects(), *c.region);
    } else {
      EXPECT_FALSE(hb.State(w)->region.has_value());
    }
    EXPECT_EQ(w.Pixels(), (PixelGeometry{c.x, c.y, 32, 32}));  // the game's own
    sprite.Unload();
  }
}

TEST_F(ClipTest, WhereOutlinesAreDrawnLateASpriteSunkOutOfSightIsHiddenAndComesBackInOrder) {
  ScreenConfig s = PanelDrawnOver();
  s.outlineLate = true;
  hb.Configure(s);
  Form<> over{kSprite};
  Window& w = *sprite;
  w.Move(1500, 760 * 15);  // wholly below the floor at 738
  w.Show();
  over->Move(1500 + 8 * 15, 700 * 15);
  over->Show();
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(hb.State(w)->visible);
  EXPECT_EQ(hb.State(w)->outlineChanges, 0u);  // nothing to shape while nothing shows

  // Moved out of sight it is sent nothing; it rises: shown in its new place, at its
  // part's size, under the window above it.
  const uint64_t before = hb.ScreenCalls();
  w.SetTop(750 * 15);
  EXPECT_EQ(hb.ScreenCalls(), before);
  hb.logging = true;
  w.SetTop(730 * 15);
  hb.logging = false;
  // A window system may show it on top: the one above it in the program's order is raised.
  EXPECT_EQ(hb.log, (std::vector<std::string>{"geometry frmTestSprite 100 730 32 8",
                                              "visible frmTestSprite 1", "raise frmTestSprite"}));
  EXPECT_TRUE(hb.State(w)->visible);
  EXPECT_EQ(hb.State(w)->geometry, (PixelGeometry{100, 730, 32, 8}));
  EXPECT_EQ(hb.HitTest(110, 731), hb.State(*over));
  EXPECT_EQ(hb.HitTest(101, 731), hb.State(w));

  // Hidden by the game while out of sight, it is shown where it then stands.
  w.SetTop(770 * 15);
  EXPECT_FALSE(hb.State(w)->visible);
  w.SetVisible(false);
  w.SetTop(720 * 15);
  EXPECT_FALSE(hb.State(w)->visible);
  w.SetVisible(true);
  EXPECT_TRUE(hb.State(w)->visible);
  EXPECT_EQ(hb.State(w)->geometry, (PixelGeometry{100, 720, 32, 18}));
  over.Unload();
}

}  // namespace

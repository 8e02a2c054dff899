// The whole-number pixel scale k: every logical pixel is k x k device pixels. Each outline
// of the catalogue, sprite or cap, is its logical shape scaled pixel for pixel; pictures
// are drawn nearest neighbour; presses map back to logical pixels; and where the work
// area's edge falls between two logical pixels the sprites reach under the taskbar.
#include <string>
#include <vector>

#include "balloon/balloon.h"
#include "platform/rect_region.h"
#include "tests/game/stage_fixture.h"

namespace {

using plat::headless::Image;
using plat::headless::ScreenConfig;

constexpr int32_t kScales[] = {1, 2, 3};

ScreenConfig AtScale(int32_t k) {
  ScreenConfig c;
  c.scale = k;
  return c;
}

plat::RectRegion RegionOfSlot(const uint8_t* slot) {
  const plat::XForm identity{1, 0, 0, 1, 0, 0};
  return *plat::RectRegion::FromRecord(&identity, taro::RecordBytes(slot), slot);
}

// A picture whose every pixel differs from its neighbours, so that a shift or a smoothed
// edge shows.
struct Checker {
  explicit Checker(int32_t w, int32_t h) : pixels(size_t(w) * size_t(h)), picture{w, h, nullptr} {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) pixels[size_t(y * w + x)] = plat::RGB(x * 7, y * 5, 200);
    picture.pixels = pixels.data();
  }
  std::vector<plat::Color> pixels;
  plat::Picture picture;
};

class OutlineScaleTest : public GameTest {
 protected:
  OutlineScaleTest() {
    taro::BuildShapeTable();
    taro::BuildCapTable();
  }

  // A sprite of w x h logical pixels at logical (100, 50), showing `picture`, clipped to
  // the record in `slot`; checks its window, outline and render against the record at k.
  void Check(int32_t k, const uint8_t* slot, int32_t w, int32_t h, const std::string& what) {
    SCOPED_TRACE(what + " at k = " + std::to_string(k));
    hb.Configure(AtScale(k));
    const plat::WindowDesign design{.name = "frmScaled", .left = 1500, .top = 750,
                                    .width = float(w * 15), .height = float(h * 15),
                                    .backColor = 0x00000000};
    const Checker checker(w, h);
    plat::Form<> form{design};
    form->SetPicture(&checker.picture);
    taro::ClipToRecord(slot, *form, "read", "apply");
    form->Show();
    const plat::headless::WindowState& s = *hb.State(*form);
    ASSERT_EQ(s.geometry, (plat::PixelGeometry{100 * k, 50 * k, w * k, h * k}));
    ASSERT_TRUE(s.region.has_value());
    const plat::RectRegion logical = RegionOfSlot(slot);
    const Image image = hb.Render();
    int wrongOutline = 0, wrongPixel = 0, shown = 0;
    for (int32_t y = 0; y < h * k; ++y)
      for (int32_t x = 0; x < w * k; ++x) {
        const bool in = logical.Contains(x / k, y / k);
        wrongOutline += s.region->Contains(x, y) != in;
        const plat::Color want = in ? checker.picture.At(x / k, y / k) : 0x00707060;
        wrongPixel += image.At(s.geometry.x + x, s.geometry.y + y) != want;
        shown += in;
      }
    EXPECT_EQ(wrongOutline, 0);
    EXPECT_EQ(wrongPixel, 0);
    EXPECT_GT(shown, 0);
  }
};

TEST_F(OutlineScaleTest, EveryShapeAndCapIsItsLogicalOutlineScaledPixelForPixel) {
  // Sprite windows as the game sizes them; the caps' records reach beyond their 8- or
  // 7-pixel-wide ends, whose size cuts them.
  struct Sized {
    int32_t w, h;
  };
  const Sized shapes[14] = {{32, 32}, {32, 32}, {32, 32}, {32, 32}, {32, 32}, {32, 32}, {34, 32},
                            {34, 32}, {34, 32}, {34, 32}, {32, 32}, {6, 6},   {18, 18}, {80, 39}};
  const int32_t capWidth[4] = {8, 7, 7, 8};
  for (int32_t k : kScales) {
    for (int shape = 0; shape < 14; ++shape)
      Check(k, taro::aShapeData[size_t(shape)].data(), shapes[shape].w, shapes[shape].h,
            "shape " + std::to_string(shape));
    for (int cap = 0; cap < 4; ++cap)
      Check(k, taro::aCapData[size_t(cap)].data(), capWidth[cap], 18, "cap " + std::to_string(cap));
  }
}

// ---- The game at k.

class ScaledGameTest : public StageTest {
 protected:
  using StageTest::StageTest;

  int32_t Bottom(plat::Window& w) { return Px(w).y + Px(w).height; }
};

// Every pixel of the start panel at k: a press starts a game exactly where the logical
// pixel beneath it is an inked pixel of the left zone; none falls through elsewhere.
TEST_F(ScaledGameTest, EveryDevicePixelOfThePanelActsAsItsLogicalPixel) {
  for (int32_t k : {2, 3}) {
    SCOPED_TRACE(k);
    taro::ResetGameState();
    hb.Configure(AtScale(k));
    ToTitle();
    const plat::PixelGeometry g = Px(*taro::frmStart);
    ASSERT_EQ(g.width, taro::kStartPicture.width * k);
    ASSERT_EQ(g.height, taro::kStartPicture.height * k);
    int wrong = 0, starts = 0;
    std::string first;
    for (int32_t y = 0; y < g.height; ++y)
      for (int32_t x = 0; x < g.width; ++x) {
        const bool start = taro::kStartPicture.At(x / k, y / k) != 0x00FFFFFF && x / k <= 50;
        taro::sScene = taro::kResetScr;
        hb.InjectPress(g.x + x, g.y + y);
        hb.InjectRelease(g.x + x, g.y + y);
        plat::DoEvents();
        const bool started = taro::sScene == taro::kInit;
        if (started != start && wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        starts += started;
      }
    EXPECT_EQ(wrong, 0) << "first at " << first;
    EXPECT_GT(starts, 800 * k * k);
  }
}

// The work area's bottom edge in device pixels, not always a multiple of k: the floor
// line is the first logical pixel boundary at or below it, so what stands on the floor
// reaches under the taskbar by less than one logical pixel and never floats above it.
TEST_F(ScaledGameTest, FloorLineAtAnEdgeBetweenLogicalPixelsGoesUnderTheTaskbar) {
  struct Case {
    int32_t k, edge, floor;  // device pixels
  } cases[] = {{1, 738, 738}, {2, 1476, 1476}, {2, 1475, 1476}, {3, 2213, 2214}, {3, 2212, 2214}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + " " + std::to_string(c.edge));
    taro::ResetGameState();
    ScreenConfig config = AtScale(c.k);
    config.workAreaBottomDevicePx = c.edge;
    hb.Configure(config);
    ToTitle();
    EXPECT_EQ(Bottom(*taro::frmStart), c.floor);
    PressAt(*taro::frmStart, 10 * c.k, 28 * c.k);
    Pass();
    ASSERT_EQ(taro::sScene, taro::kInit);
    Pass();
    EXPECT_EQ(Bottom(*taro::frmPlayer), c.floor);
    EXPECT_EQ(Bottom(*taro::frmPoint), c.floor);
    EXPECT_EQ(Bottom(*taro::Form1), c.floor + c.k);  // one logical pixel below, risen
    // The render: the taskbar from the edge down, the figure's feet right above it.
    const Image image = hb.Render();
    const plat::PixelGeometry figure = Px(*taro::frmPlayer);
    int feet = 0;
    for (int32_t x = figure.x; x < figure.x + figure.width; ++x) {
      EXPECT_EQ(image.At(x, c.edge), plat::RGB(16, 32, 96));
      feet += image.At(x, c.edge - 1) != 0x00707060;
    }
    EXPECT_GT(feet, 0);
  }
}

}  // namespace

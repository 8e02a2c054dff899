// The bombs: launch values, the relaunch limit, the pixel mapping of the hit test, and
// bombs meeting the figure on the real loop.
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "game/random.h"
#include "tests/game/play_fixture.h"

namespace {

using taro::aBomb;
using taro::AdvanceBomb;
using taro::BombHitsPlayer;
using taro::FrmBomb;
using taro::LaunchBomb;

// A hit-test region made of these rectangles, in the figure window's pixels.
plat::RegionHandle RegionOf(const std::vector<plat::Rect>& rects) {
  std::vector<uint8_t> record(32 + 16 * rects.size());
  auto put = [&](size_t at, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int b = 0; b < 4; ++b) record[at + size_t(b)] = uint8_t(u >> (8 * b));
  };
  put(0, 32);
  put(4, 1);
  put(8, int32_t(rects.size()));
  put(12, int32_t(16 * rects.size()));
  for (size_t i = 0; i < rects.size(); ++i) {
    const plat::Rect& r = rects[i];
    put(32 + 16 * i, r.left);
    put(36 + 16 * i, r.top);
    put(40 + 16 * i, r.right);
    put(44 + 16 * i, r.bottom);
  }
  const plat::XForm identity{1, 0, 0, 1, 0, 0};
  return plat::ExtCreateRegion(&identity, uint32_t(record.size()), record.data());
}

class BombTest : public PlayTest {
 protected:
  void SetUp() override { StartPlay(); }

  plat::Window& Figure() { return *taro::frmPlayer; }
  FrmBomb& Bomb(int i = 0) { return *aBomb[size_t(i)]; }
  void UseHitRegion(const std::vector<plat::Rect>& rects) {
    taro::ReplacePlayerRgn(RegionOf(rects));
  }
  // The bomb's twips relative to the figure window's top-left corner.
  void PlaceBomb(float dx, float dy, int speed = 0, int i = 0) {
    Bomb(i).Move(Figure().Left() + dx, Figure().Top() + dy);
    Bomb(i).nSpeed = speed;
  }
  int16_t Hits(int i = 0) { return BombHitsPlayer(i); }
  int16_t Advance(int i = 0) { return AdvanceBomb(i); }

  // The first column (or row) of bomb 0's square in the figure's pixels, found with
  // regions one pixel wide; -99 unless the square is four pixels across.
  int FirstCovered(bool rows) {
    std::vector<int> hit;
    for (int c = -8; c < 40; ++c) {
      UseHitRegion({rows ? plat::Rect{-1000, c, 1000, c + 1} : plat::Rect{c, -1000, c + 1, 1000}});
      if (Hits()) hit.push_back(c);
    }
    return hit.size() == 4 && hit.back() - hit.front() == 3 ? hit.front() : -99;
  }
};

// The whole screen and far beyond: any bomb that is tested hits.
const std::vector<plat::Rect> kEverywhere{{-10000, -10000, 10000, 10000}};

TEST_F(BombTest, BombIsRelaunchedUntestedFromTwoFigureWidthsOn) {
  struct Case {
    float dx;  // twips right of the figure window's left edge
    bool relaunched;
  };
  const Case cases[] = {
      {63 * 15, false}, {959, false}, {959.5f, false},  // short of 2 x 480 twips
      {960, true},  // exactly at the limit: 64 pixels
      {65 * 15, true}, {3000, true},
  };
  UseHitRegion(kEverywhere);
  for (const float figureLeft : {6000.0f, 5987.0f}) {
    Figure().SetLeft(figureLeft);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "figure at " << figureLeft << ", bomb at +" << c.dx);
      PlaceBomb(c.dx, 0, 7);
      const float before = Bomb().Left();
      const int16_t result = Advance();
      if (c.relaunched) {
        EXPECT_EQ(result, 0);
        EXPECT_LT(Bomb().Left(), 0);  // back beyond the left edge of the screen
      } else {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(Bomb().Left(), before + 7 * 15);
      }
    }
  }
}

TEST_F(BombTest, OffsetsRoundToNearestEvenThenTruncateToPixels) {
  struct Case {
    float offset;  // twips from the figure window's edge
    int pixel;
  };
  const Case cases[] = {
      {-16, -1}, {-15.5f, -1},  // nearest -16, a whole pixel left
      {-15, -1},  {-14.6f, -1},  // nearest -15
      {-14.5f, 0},  // nearest -14: less than a pixel left is column 0, not -1
      {-14, 0},   {-7.5f, 0},  {0, 0},     {7.5f, 0}, {14.5f, 0},  // 14.5 -> 14
      {15, 1},    {29.5f, 2},  // 29.5 -> 30
      {44.5f, 2},  // 44.5 -> 44, not 45
      {45.5f, 3}, {480, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset);
    PlaceBomb(c.offset, 100);
    EXPECT_EQ(FirstCovered(false), c.pixel);
    PlaceBomb(100, c.offset);
    EXPECT_EQ(FirstCovered(true), c.pixel);
  }
}

TEST_F(BombTest, HitIsAnyOverlapWithTheOutlineAndNoneWithoutARegion) {
  // The standing figure: its head spans columns 5 to 11 in rows 2 to 4, its feet start at
  // column 2 in rows 30 and 31.
  struct Case {
    int column, row;
    int16_t hit;
  };
  const Case cases[] = {
      {4, 0, -1},    // columns 4..7 meet the head in row 2
      {0, 0, 0},     // inside the window, left of the head
      {12, 0, 0},    // inside the window, right of the head
      {0, 28, -1},   // columns 0..3 meet the feet
      {-2, 28, 0},   // columns -2..1, beside the feet
      {-4, 28, 0},   // outside the window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << ", row " << c.row);
    PlaceBomb(float(c.column * 15), float(c.row * 15));
    EXPECT_EQ(Hits(), c.hit);
  }
  taro::ReplacePlayerRgn(nullptr);
  PlaceBomb(6 * 15, 0);
  EXPECT_EQ(Hits(), 0);
}

// A bomb at 9 pixels a pass covers 4 columns of every 9, so a wall up to 5 columns wide
// can fall into a gap.
TEST_F(BombTest, FastBombCanStepOverANarrowPartOfTheOutline) {
  struct Case {
    int wallLeft, wallWidth, startColumn;
    bool hit;
  };
  const Case cases[] = {
      {20, 5, -20, false},  // squares at 16..19 and 25..28
      {20, 5, -19, true},   {20, 5, -21, true},
      {20, 6, -20, true},   {20, 4, -20, false}, {21, 4, -20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wall " << c.wallLeft << "+" << c.wallWidth
                                    << ", from column " << c.startColumn);
    UseHitRegion({{c.wallLeft, -1000, c.wallLeft + c.wallWidth, 1000}});
    PlaceBomb(float(c.startColumn * 15), 0, 9);
    bool hit = false;
    for (int pass = 0; pass < 20 && Bomb().Left() > Figure().Left() - 40 * 15; ++pass)
      hit = hit || Advance() == -1;
    EXPECT_EQ(hit, c.hit);
  }
}

// A bomb at head height on the loop: it brings the standing figure down, and passes over
// one that is bent back.
class BombPassTest : public BombTest {
 protected:
  // Runs passes with bomb 0 flying at the top row of the figure from `fromPass` on, until
  // it has been relaunched or the game has crashed; true if it crashed. With `dodge` the
  // button is pressed in pass 0: pass 1 is the "PUSH" pass, pass p > 1 "MOVIE" pass p - 1.
  bool FlyOver(int fromPass, bool dodge) {
    if (dodge) PressButton();
    for (int pass = 0; pass < 120; ++pass) {
      if (pass == fromPass) PlaceBomb(-4 * 15, 0, 9);
      Pass();
      if (taro::sScene == taro::kResetScr) return true;
      if (pass >= fromPass && Bomb().Left() < Figure().Left() - 20 * 15) return false;
    }
    ADD_FAILURE() << "the bomb neither hit nor passed";
    return false;
  }
};

TEST_F(BombPassTest, StandingFigureIsHitAtHeadHeight) { EXPECT_TRUE(FlyOver(20, false)); }

TEST_F(BombPassTest, FigureBentBackLetsTheBombPass) {
  // "MOVIE" pass 19 still shows entry 8; the low poses stay until pass 49.
  EXPECT_FALSE(FlyOver(20, true));
  EXPECT_EQ(taro::sScene, taro::kMovie);
}

TEST_F(BombPassTest, DodgeThatHasNotBentTheFigureYetIsHit) {
  // "MOVIE" pass 3: entry 0, the standing shape, is still the outline.
  EXPECT_TRUE(FlyOver(4, true));
}

TEST_F(BombTest, LaunchesStayInTheirRanges) {
  for (const float figureHeight : {480.0f, 840.0f}) {
    SCOPED_TRACE(testing::Message() << "figure " << figureHeight << " twips high");
    Figure().SetHeight(figureHeight);
    const double figureTop = taro::GetFloorY() - double(figureHeight);
    std::set<int> starts, heights, speeds;
    for (int n = 0; n < 3000; ++n) {
      hb.Advance(1);
      const int i = n % 3;
      LaunchBomb(i);
      FrmBomb& b = Bomb(i);
      const plat::headless::WindowState* s = hb.State(b);
      ASSERT_TRUE(s->visible);
      ASSERT_EQ(s->geometry.width, 4);
      ASSERT_EQ(s->geometry.height, 4);
      const int start = int(-b.Left() / 600);  // in tens of bomb widths
      ASSERT_EQ(-start * 600.0f, b.Left());
      starts.insert(start);
      const double percent = (b.Top() - figureTop) * 100 / figureHeight;
      const int k = int(std::lround(percent));
      ASSERT_NEAR(percent, k, 0.01);
      heights.insert(k);
      speeds.insert(b.nSpeed);
    }
    EXPECT_EQ(*starts.begin(), 1);  // 10 to 100 bomb widths: 40 to 400 pixels
    EXPECT_EQ(*starts.rbegin(), 10);
    EXPECT_EQ(starts.size(), 10u);
    EXPECT_EQ(*heights.begin(), 0);
    EXPECT_EQ(*heights.rbegin(), 27);
    EXPECT_EQ(heights.size(), 28u);
    EXPECT_EQ(*speeds.begin(), 3);
    EXPECT_EQ(*speeds.rbegin(), 9);
    EXPECT_EQ(speeds.size(), 7u);
  }
}

TEST_F(BombTest, LaunchesInOneMillisecondDiffer) {
  std::set<std::tuple<float, float, int>> seen;
  for (uint32_t ms = 0; ms < 100; ++ms) {
    hb.SetTickCount(5000 + ms);
    std::tuple<float, float, int> t[3];
    for (int i = 0; i < 3; ++i) {
      LaunchBomb(i);
      t[i] = {Bomb(i).Left(), Bomb(i).Top(), Bomb(i).nSpeed};
      seen.insert(t[i]);
    }
    EXPECT_FALSE(t[0] == t[1] && t[1] == t[2]) << "at " << ms << " ms";
  }
  // A generator that restarted from the clock would give at most 100.
  EXPECT_GT(seen.size(), 250u);
}

TEST_F(BombTest, PoolWindowsFollowTheDesign) {
  taro::ResetGameState();
  Pass();
  LaunchBomb(1);
  EXPECT_FALSE(aBomb[0].Loaded());
  EXPECT_FALSE(aBomb[2].Loaded());
  const plat::headless::WindowState* s = hb.State(Bomb(1));
  EXPECT_FALSE(s->design->enabled);
  EXPECT_EQ(s->surface->backColor, 0x00E0E0E0u);
  EXPECT_FALSE(s->region.has_value());
  EXPECT_EQ(Bomb(0).Width(), 1575);  // the design's, until launched
  EXPECT_EQ(Bomb(0).Height(), 180);
}

using BombDeathTest = BombTest;

TEST_F(BombDeathTest, IndexOutsideThePoolStopsBeforeAnyWindowIsTouched) {
  // Without a backend, touching a window or the clock would crash without the message.
  taro::ResetGameState();
  int bad[] = {-1, 3};
  for (int& i : bad) {
    EXPECT_DEATH((plat::InstallBackend(nullptr), LaunchBomb(i)), "bomb index outside the pool");
    EXPECT_DEATH((plat::InstallBackend(nullptr), AdvanceBomb(i)), "bomb index outside the pool");
    EXPECT_DEATH((plat::InstallBackend(nullptr), BombHitsPlayer(i)),
                 "bomb index outside the pool");
  }
}

}  // namespace

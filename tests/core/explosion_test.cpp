// The explosion on the headless backend's virtual clock.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "effects/explosion.h"
#include "platform/api.h"
#include "platform/hooks.h"

namespace {

using taro::aDot;
using taro::Explode;
using taro::FrmDot;

// Peek's result is dereferenced unchecked, so call this only once CreateDots has filled the pool.
FrmDot& Dot(size_t i) { return *aDot[i].Peek(); }

class ExplosionTest : public GameTest {
 protected:
  explicit ExplosionTest(plat::headless::ScreenConfig screen = {}) : GameTest(screen) {
    // GameTest's constructor has already installed the backend and reset the globals, so the dots'
    // windows are made on this test's own desktop.
    taro::CreateDots();
  }
  // The hooks capture locals of the test body by reference, and those are gone by now. Clearing
  // the hook here, before GameTest's destructor resets the game, keeps a late pump from calling
  // into them.
  ~ExplosionTest() override { hb.onPump = nullptr; }
  const plat::headless::WindowState& St(size_t i) { return *hb.State(Dot(i)); }
  // Asks both the form and the backend's record, so a dot the program thinks hidden but whose
  // window is still up counts as shown.
  bool NoneFlyingOrShown() {
    for (size_t i = 0; i < aDot.size(); ++i) {
      if (Dot(i).Flag != 0 || Dot(i).Visible() || St(i).visible) return false;
    }
    return true;
  }
};

// A screen large enough that no particle of a burst in its middle reaches an edge, so
// each one lives out its whole fade.
class ExplosionWideTest : public ExplosionTest {
 protected:
  // At 15 twips a pixel, 3000 pixels make 45000 twips, so the middle is the 22500, 22500 where the
  // test below bursts.
  ExplosionWideTest() : ExplosionTest({.widthPx = 3000, .heightPx = 3000, .workAreaHeightPx = 2970}) {}
};

TEST_F(ExplosionTest, PoolIsTwentyHiddenDisabledDotsOf50Twips) {
  ASSERT_EQ(aDot.size(), 20u);
  for (size_t i = 0; i < aDot.size(); ++i) {
    ASSERT_TRUE(aDot[i].Loaded());
    EXPECT_EQ(Dot(i).Width(), 50);
    EXPECT_EQ(Dot(i).Height(), 50);
    EXPECT_EQ(Dot(i).Left(), 0);
    EXPECT_EQ(Dot(i).Top(), 0);
    EXPECT_FALSE(Dot(i).Enabled());
    EXPECT_FALSE(St(i).visible);
    EXPECT_FALSE(St(i).region.has_value());
    for (size_t j = 0; j < i; ++j) EXPECT_NE(&Dot(i), &Dot(j));
  }
  EXPECT_EQ(hb.LiveWindowCount(), 20u);
}

// Explode runs its own loop and returns when the burst is over, so the first pass can be looked at
// only from inside the pump.
TEST_F(ExplosionTest, FirstPassPutsTheWholeRingOnTheBurstPoint) {
  int pass = 0;
  hb.onPump = [&] {
    if (++pass != 1) return;
    for (size_t i = 1; i < 20; ++i) {
      SCOPED_TRACE(i);
      const FrmDot& d = Dot(i);
      EXPECT_EQ(d.Flag, -1);
      EXPECT_EQ(d.X, 4500.0);
      EXPECT_EQ(d.Y, 3000.0);
      EXPECT_EQ(d.Left(), 4500.0f);
      EXPECT_EQ(d.Top(), 3000.0f);
      // 4500 / 15 = 300 and 3000 / 15 = 200; the 50 twips of a dot's side come to 3 whole pixels.
      EXPECT_EQ(St(i).geometry, (plat::PixelGeometry{300, 200, 3, 3}));
      EXPECT_TRUE(St(i).visible);
      EXPECT_GE(d.ColMSpd, 4);
      EXPECT_LE(d.ColMSpd, 10);
      // The first pass has already taken one fade step off 255, which leaves 245 to 251.
      const int grey = 255 - d.ColMSpd;
      EXPECT_EQ(St(i).surface->backColor, plat::RGB(uint8_t(grey), uint8_t(grey), uint8_t(grey)));
      // Ring step a = 20 (i - 1), twisted by less than 30 degrees either way: 0 and 360
      // are both launched.
      const int a = 20 * int(i - 1);
      // The bounds are inclusive because Angle is held rounded: a twist of 29.6 degrees lands on
      // 30.
      EXPECT_GE(d.Angle, a - 30);
      EXPECT_LE(d.Angle, a + 30);
      const double speedPx = d.Spd / 15;
      EXPECT_GE(speedPx, 4);
      EXPECT_LT(speedPx, 40);
    }
  };
  Explode(4500, 3000);
  // Shows that the hook ran beyond the first pass; without any pump the expectations inside it
  // would never be checked.
  EXPECT_GT(pass, 1);
}

// Launched at speed 0, a dot is still on its launch point after one step, so each case tests that
// point alone: exactly on an edge flies on, half a twip past it ends.
TEST_F(ExplosionTest, OnlyCrossingPastAnEdgeEndsAFlight) {
  const double w = plat::Screen.Width(), h = plat::Screen.Height();
  struct Case {
    double x, y;
    bool flies;
  };
  const Case cases[] = {
      {0, 300, true},      {300, 0, true},      {w, 300, true},      {300, h, true},
      {0, 0, true},        {w, h, true},        {-0.5, 300, false},  {300, -0.5, false},
      {w + 0.5, 300, false}, {300, h + 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    taro::LaunchDot(1, c.x, c.y, 0, 0);
    // Shown by hand, so that finding it hidden afterwards proves the step hid it.
    Dot(1).SetVisible(true);
    taro::StepDots();  // the first step puts it on its launch point
    EXPECT_EQ(Dot(1).X, c.x);
    EXPECT_EQ(Dot(1).Y, c.y);
    EXPECT_EQ(Dot(1).Flag, c.flies ? -1 : 0);
    EXPECT_EQ(Dot(1).Visible(), c.flies);
    // LaunchDot leaves a flying dot alone, so without this the next case's launch would be
    // ignored.
    Dot(1).Flag = 0;
    Dot(1).SetVisible(false);
  }
}

TEST_F(ExplosionTest, FadeStepSetsTheLifetime) {
  struct Case {
    int step, passes, firstGrey, lastGrey;
  };
  // The flight ends when the grey would fall below 0, not at 0. Step 4 gives 255 - 63 * 4 = 3, and
  // the 64th step ends it; step 5 reaches exactly 0 on pass 51 and is still flying there.
  for (const Case c : {Case{4, 63, 251, 3}, Case{10, 25, 245, 5}, Case{5, 51, 250, 0}}) {
    SCOPED_TRACE(c.step);
    taro::LaunchDot(1, 7500, 5000, 0, 0);
    Dot(1).ColMSpd = c.step;
    std::vector<int> greys;
    // The guard stops a dot that never ends from hanging the test; 300 is well above the 63 passes
    // of the slowest case.
    for (int guard = 0; guard < 300 && Dot(1).Flag; ++guard) {
      taro::StepDots();
      if (Dot(1).Flag) greys.push_back(Dot(1).Color);
    }
    ASSERT_EQ(int(greys.size()), c.passes);
    EXPECT_EQ(greys.front(), c.firstGrey);
    EXPECT_EQ(greys.back(), c.lastGrey);
    EXPECT_EQ(Dot(1).Flag, 0);
    // Straight down from rest: the pull alone, 5 T squared, with T taken before the step.
    const double t = 0.15 * c.passes;
    // The step that ends the flight still writes the position. For step 4 that is the 64th, with T
    // = 63 * 0.15 = 9.45, so Y is about 5446.5.
    EXPECT_NEAR(Dot(1).Y, 5000 + 5 * t * t, 1e-9);
    EXPECT_EQ(Dot(1).X, 7500);
  }
}

TEST_F(ExplosionTest, LaunchLeavesAFlyingParticleAlone) {
  taro::LaunchDot(3, 100, 200, 40.5, 60);  // 40.5 goes to the even neighbour
  EXPECT_EQ(Dot(3).Angle, 40);
  EXPECT_EQ(Dot(3).Color, 255);
  EXPECT_EQ(Dot(3).T, 0);
  taro::StepDots();
  // Taken after a step, so T is no longer 0 and a wrongly accepted relaunch would show as T put
  // back to its start.
  const double t = Dot(3).T;
  taro::LaunchDot(3, 900, 900, 90, 1);
  EXPECT_EQ(Dot(3).StX, 100);
  EXPECT_EQ(Dot(3).Angle, 40);
  EXPECT_EQ(Dot(3).T, t);
}

TEST_F(ExplosionWideTest, EachParticleIsDrawnThroughItsWholeFadeThenTheLoopPacesOneMorePass) {
  struct Seen {
    std::vector<int> greys;
  };
  std::vector<Seen> seen(20);
  std::vector<size_t> flyingAtPump;
  hb.onPump = [&] {
    size_t flying = 0;
    EXPECT_EQ(Dot(0).Flag, 0);
    EXPECT_FALSE(St(0).visible);
    for (size_t i = 0; i < 20; ++i) {
      if (!St(i).visible) continue;
      // Red alone is enough to record the level, since the next check holds all three channels to
      // the dot's Color.
      seen[i].greys.push_back(int(plat::RedOf(St(i).surface->backColor)));
      EXPECT_EQ(St(i).surface->backColor, plat::RGB(uint8_t(Dot(i).Color), uint8_t(Dot(i).Color),
                                           uint8_t(Dot(i).Color)));
      ++flying;
    }
    flyingAtPump.push_back(flying);
  };
  hb.ClearSleeps();
  const uint64_t pumpsBefore = hb.PumpCount();
  Explode(22500, 22500);

  int longest = 0;
  for (size_t i = 1; i < 20; ++i) {
    SCOPED_TRACE(i);
    const int c = Dot(i).ColMSpd;
    // Whole division drops the remainder: a step of 10 gives 25 levels, the last being 255 - 250 =
    // 5.
    const int lifetime = 255 / c;
    ASSERT_EQ(int(seen[i].greys.size()), lifetime);
    for (int k = 0; k < lifetime; ++k) EXPECT_EQ(seen[i].greys[size_t(k)], 255 - (k + 1) * c);
    longest = std::max(longest, lifetime);
  }
  // One pass per level of the longest-lived particle, then one that moves nothing but
  // still sleeps out its 40 ms and pumps.
  const size_t passes = size_t(longest) + 1;
  EXPECT_EQ(hb.PumpCount() - pumpsBefore, passes);
  ASSERT_EQ(flyingAtPump.size(), passes);
  EXPECT_EQ(flyingAtPump.front(), 19u);
  EXPECT_EQ(flyingAtPump.back(), 0u);
  // The virtual clock stands still while a pass works, so each pass sleeps the full 40 ms.
  EXPECT_EQ(hb.Sleeps(), std::vector<uint32_t>(passes, 40));
}

TEST_F(ExplosionTest, ReturnsWithEveryParticleDoneAndCanRunAgain) {
  for (int burst = 0; burst < 2; ++burst) {
    SCOPED_TRACE(burst);
    size_t firstPassFlying = 0;
    bool first = true;
    hb.onPump = [&] {
      if (!first) return;
      first = false;
      for (size_t i = 0; i < 20; ++i) firstPassFlying += Dot(i).Flag != 0;
    };
    Explode(burst == 0 ? 150 : 7500, 10000);  // near the left edge, then mid-screen
    // Even the burst 150 twips from the edge has all 19 in flight here, because the first pass
    // leaves them on the burst point.
    EXPECT_EQ(firstPassFlying, 19u);
    EXPECT_TRUE(NoneFlyingOrShown());
  }
}

// Reads of the clock take `step` ms each, so every pass sees that much elapsed time.
class SteppingClock : public plat::Hooks {
 public:
  SteppingClock(plat::headless::HeadlessBackend& hb, uint32_t step) : hb_(hb), step_(step) {}
  uint32_t TickCount(plat::Backend&) override {
    // The time is read before the advance, so a pass's second read is `step` later than its first.
    const uint32_t now = hb_.TickCount();
    hb_.Advance(step_);
    return now;
  }

 private:
  plat::headless::HeadlessBackend& hb_;
  uint32_t step_;
};

TEST_F(ExplosionTest, SleepsOutTheRestOfFortyMsAcrossTheCounterWrap) {
  struct Case {
    uint32_t elapsed;
    bool sleeps;
    uint32_t sleep;
  };
  // The limit is inclusive: at 40 ms elapsed there is still a sleep call, of 0 ms, while at 41
  // there is none at all.
  for (const Case c : {Case{0, true, 40}, Case{7, true, 33}, Case{40, true, 0},
                       Case{41, false, 0}}) {
    SCOPED_TRACE(c.elapsed);
    SteppingClock clock(hb, c.elapsed);
    std::optional<plat::HookScope> hooked(clock);
    // Every pass begins 3 ms before the counter wraps and ends after it.
    hb.onPump = [&] { hb.SetTickCount(0xFFFFFFFDu); };
    // The hook sets the counter only from the first pump on, so the first pass needs it set here.
    // With 7 ms elapsed the counter goes from 0xFFFFFFFD to 4, and the unsigned difference is
    // still 7.
    hb.SetTickCount(0xFFFFFFFDu);
    hb.ClearSleeps();
    const uint64_t pumpsBefore = hb.PumpCount();
    Explode(7500, 5000);
    hooked.reset();
    const uint64_t passes = hb.PumpCount() - pumpsBefore;
    // With no passes the expected list of sleeps would be empty too, and the checks below would
    // prove nothing.
    EXPECT_GT(passes, 20u);
    if (c.sleeps) {
      EXPECT_EQ(hb.Sleeps(), std::vector<uint32_t>(size_t(passes), c.sleep));
    } else {
      EXPECT_TRUE(hb.Sleeps().empty());
    }
    EXPECT_TRUE(NoneFlyingOrShown());
  }
}

}  // namespace

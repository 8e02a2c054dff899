// The explosion on the headless backend's virtual clock.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/game_fixture.h"
#include "effects/explosion.h"
#include "game/random.h"
#include "platform/api.h"
#include "platform/hooks.h"

namespace {

using taro::aDot;
using taro::Explode;
using taro::FrmDot;

FrmDot& Dot(size_t i) { return *aDot[i].Peek(); }

class ExplosionTest : public GameTest {
 protected:
  explicit ExplosionTest(plat::headless::ScreenConfig screen = {}) : GameTest(screen) {
    taro::CreateDots();
  }
  ~ExplosionTest() override { hb.onPump = nullptr; }
  const plat::headless::WindowState& St(size_t i) { return *hb.State(Dot(i)); }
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
      EXPECT_EQ(St(i).geometry, (plat::PixelGeometry{300, 200, 3, 3}));
      EXPECT_TRUE(St(i).visible);
      EXPECT_GE(d.ColMSpd, 4);
      EXPECT_LE(d.ColMSpd, 10);
      const int grey = 255 - d.ColMSpd;
      EXPECT_EQ(St(i).surface->backColor, plat::RGB(uint8_t(grey), uint8_t(grey), uint8_t(grey)));
      // Ring step a = 20 (i - 1), twisted by less than 30 degrees either way: 0 and 360
      // are both launched.
      const int a = 20 * int(i - 1);
      EXPECT_GE(d.Angle, a - 30);
      EXPECT_LE(d.Angle, a + 30);
      const double speedPx = d.Spd / 15;
      EXPECT_GE(speedPx, 4);
      EXPECT_LT(speedPx, 40);
    }
  };
  Explode(4500, 3000);
  EXPECT_GT(pass, 1);
}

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
    Dot(1).SetVisible(true);
    taro::StepDots();  // the first step puts it on its launch point
    EXPECT_EQ(Dot(1).X, c.x);
    EXPECT_EQ(Dot(1).Y, c.y);
    EXPECT_EQ(Dot(1).Flag, c.flies ? -1 : 0);
    EXPECT_EQ(Dot(1).Visible(), c.flies);
    Dot(1).Flag = 0;
    Dot(1).SetVisible(false);
  }
}

TEST_F(ExplosionTest, FadeStepSetsTheLifetime) {
  struct Case {
    int step, passes, firstGrey, lastGrey;
  };
  for (const Case c : {Case{4, 63, 251, 3}, Case{10, 25, 245, 5}, Case{5, 51, 250, 0}}) {
    SCOPED_TRACE(c.step);
    taro::LaunchDot(1, 7500, 5000, 0, 0);
    Dot(1).ColMSpd = c.step;
    std::vector<int> greys;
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
    EXPECT_EQ(firstPassFlying, 19u);
    EXPECT_TRUE(NoneFlyingOrShown());
  }
}

// Reads of the clock take `step` ms each, so every pass sees that much elapsed time.
class SteppingClock : public plat::Hooks {
 public:
  SteppingClock(plat::headless::HeadlessBackend& hb, uint32_t step) : hb_(hb), step_(step) {}
  uint32_t TickCount(plat::Backend&) override {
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
  for (const Case c : {Case{0, true, 40}, Case{7, true, 33}, Case{40, true, 0},
                       Case{41, false, 0}}) {
    SCOPED_TRACE(c.elapsed);
    SteppingClock clock(hb, c.elapsed);
    std::optional<plat::HookScope> hooked(clock);
    // Every pass begins 3 ms before the counter wraps and ends after it.
    hb.onPump = [&] { hb.SetTickCount(0xFFFFFFFDu); };
    hb.SetTickCount(0xFFFFFFFDu);
    hb.ClearSleeps();
    const uint64_t pumpsBefore = hb.PumpCount();
    Explode(7500, 5000);
    hooked.reset();
    const uint64_t passes = hb.PumpCount() - pumpsBefore;
    EXPECT_GT(passes, 20u);
    if (c.sleeps) {
      EXPECT_EQ(hb.Sleeps(), std::vector<uint32_t>(size_t(passes), c.sleep));
    } else {
      EXPECT_TRUE(hb.Sleeps().empty());
    }
    EXPECT_TRUE(NoneFlyingOrShown());
  }
}


// What a particle was launched with, as its first pass shows it.
struct Launch {
  int angle;
  double speed;
  int fade;
};

// Where a particle launched from (x, y) stands at pass p of its flight (the first is 1),
// in twips: T is 0 at the first pass and 0.15 more at each; 0 degrees is straight down, 90
// to the right, and the pull adds 5 T squared downwards.
struct Place {
  double x, y;
};
Place PlaceAt(const Launch& l, double x, double y, int pass) {
  const double t = 0.15 * (pass - 1), a = l.angle / 57.32484076433;
  return {x + l.speed * std::sin(a) * t, y + l.speed * std::cos(a) * t + 5 * t * t};
}

// A 2000 x 2000-pixel screen at 12 twips per pixel: a burst in its middle stays on it, and
// a speed taken at 15 twips per pixel shows.
class ExplosionScaleTest : public ExplosionTest {
 protected:
  ExplosionScaleTest()
      : ExplosionTest({.widthPx = 2000, .heightPx = 2000, .tppX = 12, .tppY = 12,
                       .workAreaHeightPx = 1970}) {}
  static constexpr double kTpp = 12;

  // The launches of particles 1 to 19, read at the burst's first pass.
  std::vector<Launch> launches;
  void ReadLaunches() {
    launches.clear();
    for (size_t i = 1; i < 20; ++i)
      launches.push_back({Dot(i).Angle, Dot(i).Spd, Dot(i).ColMSpd});
  }
  // A burst that ends at its first pass, once its launches are read.
  void ShortBurst(float x, float y) {
    hb.onPump = [&] {
      ReadLaunches();
      for (size_t i = 1; i < 20; ++i) {
        Dot(i).Flag = 0;
        Dot(i).SetVisible(false);
      }
    };
    Explode(x, y);
    hb.onPump = nullptr;
  }
};

TEST_F(ExplosionScaleTest, EachParticleFollowsItsRingDirectionUnderThePull) {
  const double x0 = 12000, y0 = 9000;  // 1000, 750 pixels
  int pass = 0;
  hb.onPump = [&] {
    if (++pass == 1) ReadLaunches();
    if (pass > 20) return;
    for (size_t i = 1; i < 20; ++i) {
      SCOPED_TRACE("particle " + std::to_string(i) + ", pass " + std::to_string(pass));
      const Launch& l = launches[i - 1];
      if (pass == 1) {
        // Every 20 degrees round the ring, 0 and 360 both, twisted by at most 30; 4 to
        // 40 pixels per unit of T at this screen's scale.
        const int ring = 20 * int(i - 1);
        EXPECT_GE(l.angle, ring - 30);
        EXPECT_LE(l.angle, ring + 30);
        EXPECT_GE(l.speed / kTpp, 4);
        EXPECT_LT(l.speed / kTpp, 40);
      }
      const Place p = PlaceAt(l, x0, y0, pass);
      EXPECT_NEAR(Dot(i).Left(), p.x, 0.01);
      EXPECT_NEAR(Dot(i).Top(), p.y, 0.01);
      EXPECT_EQ(St(i).geometry.x, std::lrint(float(p.x) / kTpp));
      EXPECT_EQ(St(i).geometry.y, std::lrint(float(p.y) / kTpp));
      EXPECT_EQ(St(i).geometry.width, 4);  // 50 twips at 12 a pixel
    }
  };
  Explode(float(x0), float(y0));
  EXPECT_GT(pass, 20);
}

// The launch of each particle from its draws: r1, r2, r3 for each ring step, after a
// re-seed from the clock, and the fade's own draw after the re-seed of each launch.
TEST_F(ExplosionScaleTest, EachLaunchTakesItsTwistSpeedAndFadeFromItsDraws) {
  bool roundedUp = false, roundedDown = false;  // the cases that tell rounding from cutting
  for (const uint32_t clock : {1000u, 123457u, 0xFFFFFF00u, 77777u, 31u}) {
    SCOPED_TRACE(clock);
    hb.SetTickCount(clock);
    const uint64_t state = 0x1234567890ABCDEFull ^ clock;
    taro::ResetRandom(state);
    std::vector<Launch> want;
    std::vector<double> unrounded;
    taro::Randomize(clock);
    for (int a = 0; a <= 360; a += 20) {
      const double r1 = taro::Rnd(), r2 = taro::Rnd(), r3 = taro::Rnd();
      taro::Randomize(clock);
      const int fade = int(std::floor(double(taro::Rnd()) * 7)) + 4;
      const double angle = r1 * 30 - r2 * 30 + a;
      unrounded.push_back(angle);
      want.push_back({int(std::nearbyint(angle)), (r3 * 36 + 4) * kTpp, fade});
    }
    taro::ResetRandom(state);
    ShortBurst(12000, 9000);
    ASSERT_EQ(launches.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(launches[k].angle, want[k].angle);
      EXPECT_DOUBLE_EQ(launches[k].speed, want[k].speed);
      EXPECT_EQ(launches[k].fade, want[k].fade);
      const double cut = std::trunc(unrounded[k]);
      if (want[k].angle != cut) (want[k].angle > cut ? roundedUp : roundedDown) = true;
    }
  }
  // The draws hold angles whose nearest whole degree is not the one cutting off the
  // fraction gives, on both sides of zero's direction.
  EXPECT_TRUE(roundedUp);
  EXPECT_TRUE(roundedDown);
}

// Over many bursts the twist and the speed fill their ranges to both ends.
TEST_F(ExplosionScaleTest, TwistAndSpeedReachBothEndsOfTheirRanges) {
  double minTwist = 99, maxTwist = -99, minSpeed = 99, maxSpeed = -99;
  for (int burst = 0; burst < 60; ++burst) {
    hb.Advance(1 + uint32_t(burst) * 37);
    ShortBurst(12000, 9000);
    for (size_t k = 0; k < launches.size(); ++k) {
      const double twist = launches[k].angle - 20.0 * double(k);
      const double speedPx = launches[k].speed / kTpp;
      minTwist = std::min(minTwist, twist);
      maxTwist = std::max(maxTwist, twist);
      minSpeed = std::min(minSpeed, speedPx);
      maxSpeed = std::max(maxSpeed, speedPx);
    }
  }
  EXPECT_GE(minTwist, -30);
  EXPECT_LE(minTwist, -25);
  EXPECT_GE(maxTwist, 25);
  EXPECT_LE(maxTwist, 30);
  EXPECT_GE(minSpeed, 4);
  EXPECT_LT(minSpeed, 5);
  EXPECT_GT(maxSpeed, 39);
  EXPECT_LT(maxSpeed, 40);
}

TEST_F(ExplosionTest, EachParticleIsRaisedAboveTheProgramsOtherWindowsAtLaunch) {
  // Two of the program's windows, shown after the pool was made, on the burst point.
  const plat::WindowDesign design{.name = "frmOther", .left = 4500, .top = 3000, .width = 600,
                                  .height = 600};
  plat::Form<> first(design), second(design);
  first->Show();
  second->Show();
  size_t checked = 0;
  hb.onPump = [&] {
    if (checked) return;
    const uint64_t others = std::max(hb.State(*first)->z, hb.State(*second)->z);
    for (size_t i = 1; i < 20; ++i, ++checked) {
      SCOPED_TRACE(i);
      EXPECT_GT(St(i).z, others);
    }
  };
  Explode(4500, 3000);
  EXPECT_EQ(checked, 19u);
}

// A burst on the screen's top edge: every particle flies while it is on the screen, from
// the first pass that puts it on the edge itself, and is lost at the first pass that
// takes it above the edge, which is the second for every one heading upwards.
TEST_F(ExplosionTest, ABurstAtTheTopOfTheScreenLosesEachParticleAtItsFirstPassAboveIt) {
  const double x0 = 7500, w = plat::Screen.Width(), h = plat::Screen.Height();
  std::vector<Launch> launches;
  std::vector<int> lostAt(20, 0);  // the pass at which the flight ended
  int pass = 0;
  hb.onPump = [&] {
    if (++pass == 1)
      for (size_t i = 1; i < 20; ++i) launches.push_back({Dot(i).Angle, Dot(i).Spd, Dot(i).ColMSpd});
    for (size_t i = 1; i < 20; ++i) {
      SCOPED_TRACE("particle " + std::to_string(i) + ", pass " + std::to_string(pass));
      const Launch& l = launches[i - 1];
      const Place p = PlaceAt(l, x0, 0, pass);
      const bool off = p.x < 0 || p.y < 0 || p.x > w || p.y > h || 255 - pass * l.fade < 0;
      if (off && !lostAt[i]) lostAt[i] = pass;
      EXPECT_EQ(St(i).visible, !lostAt[i]);
      EXPECT_EQ(Dot(i).Flag != 0, !lostAt[i]);
    }
  };
  Explode(float(x0), 0);
  int upwards = 0;
  for (size_t i = 1; i < 20; ++i) {
    if (std::cos(launches[i - 1].angle / 57.32484076433) >= -0.1) continue;
    ++upwards;
    EXPECT_EQ(lostAt[i], 2) << "particle " << i << " heading upwards";
  }
  EXPECT_GE(upwards, 5);  // the ring's upper half is in the burst
  EXPECT_TRUE(NoneFlyingOrShown());
}

}  // namespace

// The main loop: dispatch, the walk and sweep rules per scene, pacing, the floor line,
// power-on and shutdown.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "actors/button.h"
#include "actors/player.h"
#include "tests/game/game_fixture.h"
#include "panels/panels.h"
#include "platform/api.h"

namespace {

using namespace taro;
using plat::headless::ScreenConfig;

class MainLoopTest : public GameTest {
 protected:
  // Powers on and lets the title arrangement run once.
  void PowerOn() {
    Pass();
    Pass();
  }
};

struct SceneCase {
  std::string_view scene;
  std::string_view after;  // the scene the action leaves
  bool walks, sweeps;
  bool waits = false;  // the pass changed nothing on the idle title: it waits, not sleeps
  friend std::ostream& operator<<(std::ostream& os, const SceneCase& c) {
    return os << '"' << c.scene << '"';
  }
};

class SceneRules : public MainLoopTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneRules, WalkAndSweepFollowTheSceneTheActionLeaves) {
  const SceneCase& c = GetParam();
  PowerOn();
  frmPlayer->SetLeft(9000.0f);
  frmPoint->SetLeft(0.0f);  // the goal lies far behind the figure
  nBombIdx = 7;             // the sweep leaves its loop variable past the last bomb
  sScene = c.scene;
  const size_t sleeps = hb.Sleeps().size();
  const uint64_t pumps = hb.PumpCount();

  Pass();

  EXPECT_EQ(sScene, c.after);
  EXPECT_EQ(frmPlayer->Left(), c.walks ? 8999.0f : 9000.0f);
  EXPECT_EQ(nBombIdx, c.sweeps ? 2 : 7);
  EXPECT_EQ(hb.Sleeps().size(), sleeps + (c.waits ? 0 : 1));
  EXPECT_EQ(hb.Waits().size(), c.waits ? 1u : 0u);
  EXPECT_EQ(hb.PumpCount(), pumps + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneRules,
    ::testing::Values(SceneCase{kWait, kWait, true, true},
                      SceneCase{kPush, kMovie, false, true},  // set by the action, at once
                      SceneCase{kResetScr, kResetScr, false, false, true},
                      SceneCase{"wait", "wait", true, true},  // no such name: no action
                      SceneCase{"", "", true, true}));

TEST_F(MainLoopTest, PushActionRestartsTheDodgeWithoutTouchingItsDivider) {
  PowerOn();
  nDodgeStep = 13;
  nDodgeWait = 1;
  sScene = kPush;
  Pass();
  EXPECT_EQ(sScene, kMovie);
  EXPECT_EQ(nDodgeStep, 0);
  EXPECT_EQ(nDodgeWait, 1);
}

TEST_F(MainLoopTest, GoalTestSkipsTheSweepOfItsPass) {
  PowerOn();
  sScene = kWait;
  frmPoint->SetLeft(5990.0f);
  frmPoint->SetWidth(90.0f);    // middle at 5990 + 45
  frmPlayer->SetLeft(6036.0f);  // one twip right of it after the walk step
  nBombIdx = 7;
  Pass();
  EXPECT_EQ(sScene, kWait);
  EXPECT_EQ(nBombIdx, 2);

  nBombIdx = 7;
  Pass();  // 6034 < 6035: past the middle
  EXPECT_EQ(sScene, kComplete);
  EXPECT_EQ(nBombIdx, 7);
}

TEST_F(MainLoopTest, GoalTestRoundsTheDotWidthAndDropsTheHalf) {
  PowerOn();
  sScene = kWait;
  frmPoint->SetLeft(1000.0f);
  frmPoint->SetWidth(90.5f);    // nearest 90 (ties to even), halved to 45
  frmPlayer->SetLeft(1046.0f);  // 1045 after the walk: not strictly below 1045
  Pass();
  EXPECT_EQ(sScene, kWait);
  frmPoint->SetWidth(91.5f);  // nearest 92, halved to 46: 1046 > 1044
  Pass();
  EXPECT_EQ(sScene, kComplete);
}

TEST_F(MainLoopTest, EndTakesNoWalkSweepPauseOrPump) {
  PowerOn();
  frmPlayer->SetLeft(9000.0f);
  nBombIdx = 7;
  sScene = kEnd;
  const size_t sleeps = hb.Sleeps().size();
  const uint64_t pumps = hb.PumpCount();
  EXPECT_TRUE(Pass());
  EXPECT_EQ(frmPlayer->Left(), 9000.0f);
  EXPECT_EQ(nBombIdx, 7);
  EXPECT_EQ(hb.Sleeps().size(), sleeps);
  EXPECT_EQ(hb.PumpCount(), pumps);
}

TEST_F(MainLoopTest, DispatchTakesOneCopyOfTheScene) {
  // "POWERON" sets "RESETSCR", whose action must wait for the next pass.
  Pass();
  EXPECT_EQ(sScene, kResetScr);
  EXPECT_FALSE(frmStart.Loaded());
  Pass();
  ASSERT_TRUE(frmStart.Loaded());
  EXPECT_TRUE(frmStart->Visible());
}

TEST(PaceSleep, PadsThePassToFortyMillisecondsAcrossTheWrap) {
  struct Case {
    uint32_t t0, t1, sleep;
  } cases[] = {
      {1000, 1000, 40}, {1000, 1039, 1},         {1000, 1040, 0},
      {1000, 5000, 0},  {0xFFFFFFF0u, 0x8u, 16},  // 24 ms across the wrap
      {0xFFFFFFFFu, 0x27u, 0},                  // exactly 40 across the wrap
  };
  for (const Case& c : cases) EXPECT_EQ(PaceSleep(c.t0, c.t1), c.sleep) << c.t0 << ".." << c.t1;
}

TEST_F(MainLoopTest, AnIdlePassSleepsItsWholeTickEvenAcrossTheWrap) {
  hb.SetTickCount(0xFFFFFFFFu - 10);
  Pass();
  Pass();
  ASSERT_EQ(hb.Sleeps().size(), 2u);
  EXPECT_EQ(hb.Sleeps()[0], 40u);
  EXPECT_EQ(hb.Sleeps()[1], 40u);
  EXPECT_EQ(plat::GetTickCount(), 69u);
}

struct FloorCase {
  float tppY;
  int32_t workArea;
  int32_t floor;
  friend std::ostream& operator<<(std::ostream& os, const FloorCase& c) {
    return os << c.tppY << " twips per pixel, " << c.workArea << " pixels";
  }
};

class FloorLine : public ::testing::TestWithParam<FloorCase> {};

TEST_P(FloorLine, IsTheWorkAreaHeightInTwipsRoundedToEven) {
  const FloorCase& c = GetParam();
  ScreenConfig screen;
  screen.tppX = screen.tppY = c.tppY;
  screen.workAreaHeightPx = c.workArea;
  plat::headless::HeadlessBackend hb(screen);
  plat::InstallBackend(&hb);
  EXPECT_EQ(GetFloorY(), c.floor);
  plat::InstallBackend(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scales, FloorLine,
                         ::testing::Values(FloorCase{15.0f, 738, 15 * 738},
                                           FloorCase{12.5f, 737, 9212},  // 9212.5
                                           FloorCase{12.5f, 739, 9238},  // 9237.5
                                           FloorCase{12.5f, 738, 9225},
                                           FloorCase{15.0f, 768, 11520}));

TEST_F(MainLoopTest, PowerOnRecordsTheScaleAsWholeNumbers) {
  plat::headless::ScreenConfig screen;
  screen.tppX = 12.5f;  // ties go to even: 12
  screen.tppY = 13.5f;  // 14
  hb.Configure(screen);
  Pass();
  EXPECT_EQ(nTppX, 12);
  EXPECT_EQ(nTppY, 14);
  EXPECT_EQ(sScene, kResetScr);
}

TEST_F(MainLoopTest, ShutdownUnloadsInItsOrderAndSkipsWhatIsNotLoaded) {
  PowerOn();
  frmPlayer.Get();
  ASSERT_FALSE(frm_Version.Loaded());
  hb.logging = true;
  Shutdown();
  std::vector<std::string> destroyed;
  for (const std::string& line : hb.log)
    if (line.rfind("destroy ", 0) == 0) destroyed.push_back(line.substr(8));
  std::vector<std::string> expected = {"Form1"};
  for (int i = 0; i < 3; ++i) expected.push_back("frmBomb");
  for (int i = 0; i < 20; ++i) expected.push_back("frmDot");
  expected.insert(expected.end(), {"frmPlayer", "frmStart"});
  EXPECT_EQ(destroyed, expected);
  EXPECT_FALSE(frm_Version.Loaded());  // never made just to be unloaded
  EXPECT_TRUE(frmPoint.Loaded());      // left for the end of the process
}

TEST_F(MainLoopTest, MainRunsUntilEndThenShutsDownAndEndsTheProcess) {
  int pumps = 0;
  hb.onPump = [&] {
    if (++pumps == 5) sScene = kEnd;
  };
  try {
    Main();
    FAIL() << "Main returned";
  } catch (const plat::headless::ProcessEnded& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(pumps, 5);
  EXPECT_FALSE(frmStart.Loaded());
  EXPECT_FALSE(Form1.Loaded());
}

}  // namespace

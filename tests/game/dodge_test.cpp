// The dodge on the real loop: a press on the button, one "PUSH" pass, 54 "MOVIE" passes
// that re-clip the figure on every second pass, and the walk resuming in the last one.
#include <string>
#include <vector>

#include "tests/game/play_fixture.h"

namespace {

// Bend back, rock through the low poses three times, straighten up.
constexpr int kDodgeSeq[27] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6, 7, 8,
                               9, 10, 6, 7, 8, 9, 10, 5, 4, 3, 2, 1, 0};

// The scenes the passes ran in, as runs: "WAIT 1, PUSH 1, MOVIE 54, WAIT 4".
std::string Runs(const std::vector<std::string_view>& scenes) {
  std::string out;
  for (size_t i = 0; i < scenes.size();) {
    size_t j = i;
    while (j < scenes.size() && scenes[j] == scenes[i]) ++j;
    if (!out.empty()) out += ", ";
    out += std::string(scenes[i]) + " " + std::to_string(j - i);
    i = j;
  }
  return out;
}

struct Press {
  int pass;  // delivered in the pump at the end of this pass
  int16_t button = plat::kLeftButton, shift = 0;
  int dx = 8, dy = 8;  // pixel of the button's window
};

struct Schedule {
  const char* name;
  std::vector<Press> presses;
  const char* scenes;  // of the first 130 passes
};

std::vector<Press> PressesAt(int first, int last) {
  std::vector<Press> out;
  for (int p = first; p <= last; ++p) out.push_back({p});
  return out;
}

const Schedule kSchedules[] = {
    {"one left press", {{0}}, "WAIT 1, PUSH 1, MOVIE 54, WAIT 74"},
    {"a right press with shift", {{0, plat::kRightButton, 1}}, "WAIT 1, PUSH 1, MOVIE 54, WAIT 74"},
    {"a middle press with ctrl and alt at a corner of the key",
     {{0, plat::kMiddleButton, 6, 2, 1}}, "WAIT 1, PUSH 1, MOVIE 54, WAIT 74"},
    {"three presses between two passes",
     {{0}, {0, plat::kRightButton}, {0}}, "WAIT 1, PUSH 1, MOVIE 54, WAIT 74"},
    // Passes 2 to 55 are the "MOVIE" passes; a press in the pump of one before the last is
    // ignored, and so is one in the pump of the "PUSH" pass, which has already set "MOVIE".
    {"presses all through the dodge", PressesAt(0, 54), "WAIT 1, PUSH 1, MOVIE 54, WAIT 74"},
    {"a press in the pass that ends the dodge", {{0}, {55}},
     "WAIT 1, PUSH 1, MOVIE 54, PUSH 1, MOVIE 54, WAIT 19"},
    {"a press outside the key's cut corner", {{0, plat::kLeftButton, 0, 1, 1}}, "WAIT 130"},
};

class DodgeTest : public PlayTest, public ::testing::WithParamInterface<Schedule> {};

TEST_P(DodgeTest, PressesMakeRequestsAsTheSceneAllows) {
  StartPlay();
  const Schedule& s = GetParam();
  std::vector<std::string_view> scenes;
  for (int pass = 0; pass < 130; ++pass) {
    for (const Press& p : s.presses)
      if (p.pass == pass) PressButton(p.button, p.shift, p.dx, p.dy);
    scenes.push_back(taro::sScene);
    Pass();
  }
  EXPECT_EQ(Runs(scenes), s.scenes);
}

INSTANTIATE_TEST_SUITE_P(Schedules, DodgeTest, ::testing::ValuesIn(kSchedules),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) c = std::isalnum(uint8_t(c)) ? c : '_';
                           return n;
                         });

// One pass of a dodge as the loop left it.
struct PassView {
  std::string_view sceneBefore, sceneAfter;
  float left;
  PixelMask outline, hit;
  size_t liveRegions;
};

class DodgeTimelineTest : public PlayTest {
 protected:
  std::vector<PassView> RunDodge() {
    StartPlay();
    PressButton();
    Pass();
    std::vector<PassView> out;
    while (out.size() < 100 && !(out.size() > 1 && out.back().sceneAfter == taro::kWait)) {
      PassView v{taro::sScene, {}, 0, {}, {}, 0};
      Pass();
      v.sceneAfter = taro::sScene;
      v.left = taro::frmPlayer->Left();
      v.outline = FigureOutline();
      v.hit = HitOutline();
      v.liveRegions = hb.LiveRegionCount();
      out.push_back(std::move(v));
    }
    return out;
  }
};

TEST_F(DodgeTimelineTest, EveryOtherMoviePassShowsTheNextEntryAndTheLastOneWalks) {
  const std::vector<PassView> passes = RunDodge();
  const float standingLeft = float(kFigureX * taro::nTppX) - 1;  // the press pass walked once
  ASSERT_EQ(passes.size(), 55u);
  EXPECT_EQ(passes[0].sceneBefore, taro::kPush);
  const PixelMask standing = ShapeMask(0);
  int firstChange = 0;
  for (int k = 1; k <= 54; ++k) {
    const PassView& v = passes[size_t(k)];
    SCOPED_TRACE("MOVIE pass " + std::to_string(k));
    ASSERT_EQ(v.sceneBefore, taro::kMovie);
    // The entry shown last, also on the passes in between.
    const int expected = k >= 2 ? kDodgeSeq[k / 2 - 1] : 0;
    EXPECT_EQ(v.hit, ShapeMask(expected));
    EXPECT_EQ(v.outline, v.hit);
    EXPECT_EQ(v.liveRegions, 1u);  // the hit-test region only
    if (!firstChange && v.outline != standing) firstChange = k;
    if (k < 54) {
      EXPECT_EQ(v.sceneAfter, taro::kMovie);
      EXPECT_EQ(v.left, standingLeft);
    }
  }
  EXPECT_EQ(firstChange, 4);
  // Entry 26, the standing shape, and the first walk step come in the same pass.
  EXPECT_EQ(passes[54].sceneAfter, taro::kWait);
  EXPECT_EQ(passes[54].outline, standing);
  EXPECT_EQ(passes[54].left, standingLeft - 1);
  EXPECT_EQ(taro::nDodgeStep, 27);
  EXPECT_EQ(taro::nDodgeWait, 0);
}

// Whole games from the start panel on, with the real start, crash and completion scripts:
// however the dodges fall, one hit-test region at most is alive after every pass.
TEST_F(DodgeTimelineTest, WholeGamesKeepAtMostOneHitRegionAlive) {
  ASSERT_TRUE(PassUntil(taro::kResetScr));
  Pass();  // the title arrangement shows the start panel
  int games = 0, dodges = 0;
  size_t most = 0;
  for (int pass = 0; pass < 20000 && games < 3; ++pass) {
    if (taro::sScene == taro::kResetScr) {
      const plat::PixelGeometry panel = taro::frmStart->Pixels();
      hb.InjectPress(panel.x + 10, panel.y + 25);  // the start zone, on a tile
      hb.InjectRelease(panel.x + 10, panel.y + 25);
    } else if (pass % 37 == 0) {
      PressButton();
    }
    const std::string_view before = taro::sScene;
    Pass();
    if (before == taro::kPush) ++dodges;
    if (before != taro::kResetScr && taro::sScene == taro::kResetScr) ++games;
    most = std::max(most, hb.LiveRegionCount());
  }
  EXPECT_EQ(games, 3);
  EXPECT_GT(dodges, 0);
  EXPECT_EQ(most, 1u);
}

using DodgeDeathTest = PlayTest;

TEST_F(DodgeDeathTest, StepPastTheSequenceStopsTheProgram) {
  StartPlay();
  taro::nDodgeWait = 1;  // the next call shows an entry
  taro::nDodgeStep = 27;
  EXPECT_DEATH(taro::DodgeStep(), "dodge step outside the sequence");
  taro::nDodgeStep = -1;
  EXPECT_DEATH(taro::DodgeStep(), "dodge step outside the sequence");
}

}  // namespace

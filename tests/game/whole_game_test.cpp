// Whole games on the headless backend, from the first pass of the loop: one that walks
// to the goal, one that is hit, and a pass in which both bombs hit.
#include <cmath>
#include <utility>

#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "platform/hooks.h"
#include "tests/game/stage_fixture.h"

namespace {

constexpr plat::Color kRed = plat::RGB(200, 0, 0);

class WholeGameTest : public StageTest {
 protected:
  // A pass, noting its scene when it differs from the last one noted.
  void Step() {
    if (scenes.empty() || scenes.back() != taro::sScene) scenes.push_back(taro::sScene);
    Pass();
  }

  // From the first pass to the title, then a press on the panel's left zone: the game
  // starts at the pass after the pump that took the press.
  void PowerOnAndStart() {
    Step();
    EXPECT_FALSE(frmStart.Loaded());  // the first pass only sets up
    Step();
    ASSERT_TRUE(frmStart->Visible());
    EXPECT_EQ(Px(*frmStart), (plat::PixelGeometry{472, FloorPx() - 39, 80, 39}));
    Snap("title");
    PressAt(*frmStart, 10, 28);
    Step();  // its pump takes the press
    ASSERT_EQ(taro::sScene, taro::kInit);
    Step();  // the start sequence, then the first walk step and sweep
    ASSERT_EQ(taro::sScene, taro::kWait);
    Snap("after GO");
  }

  // Passes until the title is back, at most `limit`.
  void PlayUntilTitle(int limit) {
    for (int i = 0; i < limit && taro::sScene != taro::kResetScr; ++i) Step();
    ASSERT_EQ(taro::sScene, taro::kResetScr);
    Step();  // the title arrangement
    Snap("title again");
  }

  void ExpectTitleBack() {
    EXPECT_TRUE(frmStart->Visible());
    EXPECT_EQ(Px(*frmStart), (plat::PixelGeometry{472, FloorPx() - 39, 80, 39}));
    EXPECT_FALSE(frmPlayer->Visible() || Form1->Visible() || frmPoint->Visible());
    for (auto& bomb : aBomb) EXPECT_FALSE(bomb->Visible());
  }

  // From the title, a press on the panel's left zone, then the start sequence.
  void StartFromTitle() {
    ASSERT_TRUE(frmStart->Visible());
    PressAt(*frmStart, 10, 28);
    Step();
    ASSERT_EQ(taro::sScene, taro::kInit);
    Step();
    ASSERT_EQ(taro::sScene, taro::kWait);
  }

  // The two flying bombs far left and still.
  static void ParkBombs() {
    for (int i : {0, 1}) {
      aBomb[size_t(i)]->Move(-30000, 0);
      aBomb[size_t(i)]->nSpeed = 0;
    }
  }

  void PressButton() {
    const plat::PixelGeometry& g = Px(*Form1);
    hb.InjectClick(g.x + 8, g.y + 8);
  }

  // Bomb 0 still on the figure's chest: the next sweep hits.
  void BombOnTheChest() {
    aBomb[0]->Move(frmPlayer->Left() + 90, frmPlayer->Top() + 150);
    aBomb[0]->nSpeed = 0;
  }

  std::vector<std::string_view> scenes;
};

TEST_F(WholeGameTest, WalkToTheGoal) {
  PowerOnAndStart();
  // Bombs out of the way, so that the figure walks the whole way.
  for (int i : {0, 1}) {
    aBomb[size_t(i)]->Move(-30000, 0);
    aBomb[size_t(i)]->nSpeed = 0;
  }
  // The walk: one twip a pass, from where the first pass of the game left it.
  const float goal = frmPoint->Left() + 45;
  float left = frmPlayer->Left();
  EXPECT_EQ(left, 6000 - 1);
  while (taro::sScene == taro::kWait) {
    Step();
    if (taro::sScene != taro::kWait) break;
    ASSERT_EQ(frmPlayer->Left(), left - 1);
    ASSERT_EQ(Px(*frmPlayer).x, int(std::lrint((left - 1) / 15)));
    left -= 1;
  }
  ASSERT_EQ(taro::sScene, taro::kComplete);
  EXPECT_LT(frmPlayer->Left(), goal);
  EXPECT_EQ(frmPlayer->Left() + 1, goal);  // the first place past the dot's middle
  Snap("at the goal");

  std::vector<std::string> texts;
  std::vector<int> playerTops;
  hb.onPump = [&] {
    if (taro::frmC.Loaded())
      for (const auto& t : hb.State(*taro::frmC)->surface->texts) texts.push_back(t.text);
    playerTops.push_back(Px(*frmPlayer).y);
  };
  Step();  // the completion
  hb.onPump = nullptr;
  EXPECT_EQ(texts, std::vector<std::string>{"Congratulations!"});
  ASSERT_EQ(playerTops.size(), 2u + 65u + 1u);  // message, unload, sink, the pass's own
  EXPECT_EQ(playerTops[2], FloorPx() - 32);
  EXPECT_EQ(playerTops[66], FloorPx() + 32);
  EXPECT_EQ(taro::sScene, taro::kResetScr);
  Snap("sunk");
  PlayUntilTitle(1);
  ExpectTitleBack();
  EXPECT_EQ(scenes, (std::vector<std::string_view>{taro::kPowerOn, taro::kResetScr, taro::kInit,
                                                   taro::kWait, taro::kComplete,
                                                   taro::kResetScr}));
}

TEST_F(WholeGameTest, HitByABomb) {
  PowerOnAndStart();
  bool red = false, burst = false;
  int lowestButton = 0;
  hb.onPump = [&] {
    if (frmPlayer->Visible() && frmPlayer->BackColor() == kRed) {
      red = true;
      Snap("red figure");
    }
    for (auto& dot : taro::aDot) burst = burst || (dot.Loaded() && dot->Visible());
    if (red) lowestButton = std::max(lowestButton, Px(*Form1).y);
  };
  PlayUntilTitle(4000);
  hb.onPump = nullptr;
  EXPECT_TRUE(red);
  EXPECT_TRUE(burst);
  EXPECT_EQ(lowestButton, FloorPx() + 32);
  ExpectTitleBack();
  EXPECT_EQ(scenes, (std::vector<std::string_view>{taro::kPowerOn, taro::kResetScr, taro::kInit,
                                                   taro::kWait, taro::kResetScr}));
}

// Both bombs on the figure's chest: the sweep finds two hits in one pass and runs the
// crash sequence twice.
TEST_F(WholeGameTest, TwoHitsInOnePassCrashTwice) {
  PowerOnAndStart();
  for (int i : {0, 1}) {
    aBomb[size_t(i)]->Move(frmPlayer->Left() + 90, frmPlayer->Top() + 150);
    aBomb[size_t(i)]->nSpeed = 0;
  }
  int reds = 0, bursts = 0, sinks = 0, jumps = 0;
  bool inBurst = false;
  int lastButton = Px(*Form1).y;
  hb.onPump = [&] {
    reds += frmPlayer->Visible() && frmPlayer->BackColor() == kRed;
    bool any = false;
    for (auto& dot : taro::aDot) any = any || (dot.Loaded() && dot->Visible());
    bursts += any && !inBurst;
    inBurst = any;
    // Each sink ends below the floor line; the second starts by jumping back up.
    const int button = Px(*Form1).y;
    sinks += button == FloorPx() + 32 && lastButton != button;
    jumps += button == FloorPx() - 17 && lastButton == FloorPx() + 32;
    lastButton = button;
  };
  Step();
  hb.onPump = nullptr;
  EXPECT_EQ(reds, 1);  // the second time the figure is already hidden
  EXPECT_EQ(frmPlayer->BackColor(), kRed);
  EXPECT_EQ(bursts, 2);
  EXPECT_EQ(sinks, 2);
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(taro::sScene, taro::kResetScr);
  PlayUntilTitle(1);
  ExpectTitleBack();
}

// The crash leaves the figure red; the next game's figure is black again from the first
// step of its rise on.
TEST_F(WholeGameTest, AfterACrashTheNextFigureRisesBlack) {
  PowerOnAndStart();
  BombOnTheChest();
  Step();
  ASSERT_EQ(taro::sScene, taro::kResetScr);
  ASSERT_EQ(frmPlayer->BackColor(), kRed);
  PlayUntilTitle(1);
  int shown = 0, red = 0;
  hb.onPump = [&] {
    if (!frmPlayer->Visible() || taro::sScene != taro::kInit) return;
    ++shown;
    red += frmPlayer->BackColor() != 0x00000000;
    if (frmPlayer->BackColor() != 0x00000000) Snap("figure not black");
  };
  StartFromTitle();
  hb.onPump = nullptr;
  EXPECT_GT(shown, 60);  // every step of the rise and the countdown
  EXPECT_EQ(red, 0);
  const plat::Rect body = Outline(0).Rects().front();
  EXPECT_EQ(hb.Render().At(Px(*frmPlayer).x + body.left, Px(*frmPlayer).y + body.top),
            0x00000000u);
}

// A crash in the middle of a dodge leaves its pass divider half-way; the next game starts
// it from nothing, so after a press the first new outline comes on the fourth "MOVIE" pass
// as in the first game.
TEST_F(WholeGameTest, DodgeDividerStartsAtZeroInTheNextGame) {
  PowerOnAndStart();
  ParkBombs();
  PressButton();
  Step();  // its pump takes the press
  ASSERT_EQ(taro::sScene, taro::kPush);
  Step();
  ASSERT_EQ(taro::sScene, taro::kMovie);
  BombOnTheChest();
  Step();  // the first "MOVIE" pass: the divider counts one, the sweep hits
  ASSERT_EQ(taro::sScene, taro::kResetScr);
  ASSERT_EQ(taro::nDodgeWait, 1);
  PlayUntilTitle(1);

  StartFromTitle();
  ParkBombs();
  PressButton();
  Step();
  ASSERT_EQ(taro::sScene, taro::kPush);
  Step();
  const std::vector<plat::Rect> standing = Outline(0).Rects();
  int moviePasses = 0, firstNew = 0;
  while (taro::sScene == taro::kMovie && !firstNew && moviePasses < 10) {
    Step();
    ++moviePasses;
    if (hb.State(*frmPlayer)->region->Rects() != standing) firstNew = moviePasses;
  }
  EXPECT_EQ(firstNew, 4);
}

// A pass sleeps out its tick and then pumps: a press made while it sleeps is taken by that
// pass's pump, so the very next pass is the "PUSH" pass.
TEST_F(WholeGameTest, APressDuringThePauseIsTakenByTheNextPass) {
  PowerOnAndStart();
  ParkBombs();
  struct PressWhileAsleep : plat::Hooks {
    plat::headless::HeadlessBackend* hb;
    plat::PixelGeometry button;
    bool armed = true;
    void Sleep(plat::Backend& b, uint32_t ms) override {
      if (std::exchange(armed, false)) hb->InjectClick(button.x + 8, button.y + 8);
      b.Sleep(ms);
    }
  } hooks;
  hooks.hb = &hb;
  hooks.button = Px(*Form1);
  {
    plat::HookScope scope(hooks);
    Step();  // a "WAIT" pass: the press comes in its pause
  }
  ASSERT_FALSE(hooks.armed);
  EXPECT_EQ(taro::sScene, taro::kPush);
  Step();
  EXPECT_EQ(taro::sScene, taro::kMovie);
}

// A press in the pump right after the goal test replaces "COMPLETE"; the dodge runs its 54
// passes with no walk and no goal test although the figure stands past the dot, and the
// pass that ends the dodge walks, finds the goal again and the completion follows.
TEST_F(WholeGameTest, APushRightAfterTheGoalDefersTheCompletionToTheDodgesEnd) {
  PowerOnAndStart();
  ParkBombs();
  const float goal = frmPoint->Left() + 45;
  frmPlayer->SetLeft(goal + 1);  // the second walk step passes the dot's middle
  const float past = goal - 1;
  bool pressed = false;
  hb.onPump = [&] {
    if (taro::sScene == taro::kComplete && !std::exchange(pressed, true)) PressButton();
  };
  std::vector<std::string_view> passes;
  std::vector<float> lefts;
  for (int i = 0; i < 70 && taro::sScene != taro::kResetScr; ++i) {
    passes.push_back(taro::sScene);
    Pass();
    lefts.push_back(frmPlayer->Left());
  }
  hb.onPump = nullptr;
  ASSERT_TRUE(pressed);
  std::string runs;
  for (size_t i = 0; i < passes.size();) {
    size_t j = i;
    while (j < passes.size() && passes[j] == passes[i]) ++j;
    runs += std::string(runs.empty() ? "" : ", ") + std::string(passes[i]) + " " +
            std::to_string(j - i);
    i = j;
  }
  EXPECT_EQ(runs, "WAIT 2, PUSH 1, MOVIE 54, COMPLETE 1");
  ASSERT_EQ(lefts.size(), 58u);
  EXPECT_EQ(lefts[1], past);  // the goal test's pass
  for (size_t i = 2; i < 56; ++i) EXPECT_EQ(lefts[i], past) << "pass " << i;  // no walk
  EXPECT_EQ(lefts[56], past - 1);  // the dodge's last pass walks once more
  EXPECT_EQ(taro::sScene, taro::kResetScr);
}

}  // namespace

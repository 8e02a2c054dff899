// The stage scripts step by step: the title arrangement, the rise and countdown of the
// start, the completion's sink and the crash, watched at every pump and in the log of
// screen calls.
#include <sstream>

#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "game/stage.h"
#include "tests/game/stage_fixture.h"

namespace {

constexpr plat::Color kBlack = 0x00000000, kRed = plat::RGB(200, 0, 0);

// What one pump saw of the figure and the button.
struct Seen {
  float playerLeft, playerTop;
  plat::PixelGeometry player, button;
  bool playerVisible;
  plat::Color playerColor;
  std::string_view scene;
};

// The geometry lines of the screen-call log for one window, as "x y w h".
std::vector<std::string> GeometryOf(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> out;
  const std::string prefix = "geometry " + name + " ";
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

std::string Xywh(int x, int y, int w, int h) {
  std::ostringstream s;
  s << x << ' ' << y << ' ' << w << ' ' << h;
  return s.str();
}

class StageScriptTest : public StageTest {
 protected:
  void SetUp() override { ToTitle(); }

  void Watch() {
    hb.onPump = [this] {
      plat::Window& p = *frmPlayer;
      seen.push_back({p.Left(), p.Top(), Px(p), Px(*Form1), p.Visible(), p.BackColor(),
                      taro::sScene});
    };
  }

  // The start request taken by the next pass, which runs the whole start sequence.
  void RunStart() {
    taro::sScene = taro::kInit;
    Pass();
  }

  float F() const { return float(taro::GetFloorY()); }

  std::vector<Seen> seen;
};

TEST_F(StageScriptTest, TitleHidesEverythingButThePanelOnTheFloorLine) {
  for (auto& bomb : aBomb) bomb->Show();
  Form1->Show();
  frmPlayer->Show();
  frmPoint->Show();
  taro::ArrangeTitle();
  for (auto& bomb : aBomb) EXPECT_FALSE(bomb->Visible());
  EXPECT_FALSE(Form1->Visible());
  EXPECT_FALSE(frmPlayer->Visible());
  EXPECT_FALSE(frmPoint->Visible());
  EXPECT_TRUE(frmStart->Visible());
  EXPECT_EQ(frmStart->Top(), F() - 585);
  EXPECT_EQ(Px(*frmStart), (plat::PixelGeometry{472, FloorPx() - 39, 80, 39}));
}

// (screen width - panel width) is rounded to a whole number, halves to even, then
// halved with the fraction dropped.
TEST_F(StageScriptTest, PanelLeftEdgeUsesAWholeNumberDivision) {
  struct Case {
    int widthPx;
    float tppX;
    float left;
  };
  const Case cases[] = {
      {1024, 15, 7080},    // 14160 / 2
      {1025, 15, 7087},    // 14175 / 2, the half twip dropped
      {1027, 12.5f, 5819},  // 11637.5 rounds to 11638
      {1025, 12.5f, 5806},  // 11612.5 rounds to 11612
  };
  for (const Case& c : cases) {
    plat::headless::ScreenConfig screen = hb.Config();
    screen.widthPx = c.widthPx;
    screen.tppX = c.tppX;
    hb.Configure(screen);
    taro::ArrangeTitle();
    EXPECT_EQ(frmStart->Left(), c.left) << c.widthPx << " px at " << c.tppX;
  }
}

TEST_F(StageScriptTest, RiseIs65OnePixelStepsWithTheButtonFollowing) {
  Watch();
  hb.logging = true;
  hb.ClearSleeps();
  RunStart();
  Snap("after the start");

  // 65 rise steps, the pump after the 100 ms pause, one after each message.
  ASSERT_GE(seen.size(), 69u);
  const float f = F();
  for (int i = 0; i < 65; ++i) {
    SCOPED_TRACE(i);
    const Seen& s = seen[size_t(i)];
    const float y = float(double(f) + 480 - 15.0 * i);
    EXPECT_EQ(s.playerLeft, 6000);
    EXPECT_EQ(s.playerTop, y);
    EXPECT_TRUE(s.playerVisible);
    EXPECT_EQ(s.playerColor, kBlack);
    // The button rises with the figure while below its standing height, then stays.
    const int buttonTop = y > f - 270 ? int(y / 15) : FloorPx() - 17;
    EXPECT_EQ(s.button, (plat::PixelGeometry{432, buttonTop, 18, 18}));
  }
  EXPECT_EQ(seen[64].player, (plat::PixelGeometry{400, FloorPx() - 32, 32, 32}));
  // One pixel below where it was first placed, standing on the floor line.
  EXPECT_EQ(Form1->Top(), f - 255);

  // The pauses: 2 ms a step, then the countdown's.
  std::vector<uint32_t> want(65, 2);
  want.insert(want.end(), {100, 1900, 1300, 800});
  ASSERT_GE(hb.Sleeps().size(), want.size());
  EXPECT_EQ(std::vector<uint32_t>(hb.Sleeps().begin(), hb.Sleeps().begin() + 69), want);

  // Before the first step the figure stands at the screen's left edge, below the floor
  // line; at each step the figure moves before the button.
  const std::vector<std::string> player = GeometryOf(hb.log, "frmPlayer");
  const auto first = std::find(player.begin(), player.end(), Xywh(0, FloorPx() + 32, 32, 32));
  ASSERT_NE(first, player.end());
  ASSERT_NE(first + 1, player.end());
  EXPECT_EQ(*(first + 1), Xywh(400, FloorPx() + 32, 32, 32));
  const auto at = [&](const std::string& line) {
    return std::find(hb.log.begin(), hb.log.end(), line) - hb.log.begin();
  };
  EXPECT_LT(at("geometry frmPlayer " + Xywh(400, FloorPx() + 31, 32, 32)),
            at("geometry Form1 " + Xywh(432, FloorPx() + 31, 18, 18)));

  EXPECT_EQ(taro::sScene, taro::kWait);
  EXPECT_FALSE(frmStart->Visible());
  EXPECT_TRUE(frmPoint->Visible());
  EXPECT_EQ(Px(*frmPoint), (plat::PixelGeometry{180, FloorPx() - 6, 6, 6}));
  for (auto& bomb : aBomb) EXPECT_TRUE(bomb->Visible());  // all three launched
  EXPECT_FALSE(taro::frmL.Loaded() || taro::frmC.Loaded() || taro::frmR.Loaded());
}

// The figure's place is read again before each message: the balloon follows it.
TEST_F(StageScriptTest, CountdownReadsTheFigurePlaceBeforeEachMessage) {
  struct Message {
    std::string text;
    float playerLeft, playerTop;
    plat::PixelGeometry right;
  };
  std::vector<Message> messages;
  int pumps = 0;
  hb.onPump = [&] {
    ++pumps;
    if (pumps > 65 && taro::frmC.Loaded() && taro::frmR.Loaded()) {
      const auto& texts = hb.State(*taro::frmC)->surface->texts;
      messages.push_back({texts.empty() ? "" : texts.back().text, frmPlayer->Left(),
                          frmPlayer->Top(), Px(*taro::frmR)});
    }
    if (pumps >= 66) frmPlayer->Move(frmPlayer->Left() - 150 * (pumps - 65), frmPlayer->Top() - 30);
  };
  RunStart();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "Good luck to examination...");
  EXPECT_EQ(messages[1].text, "Ready...");
  EXPECT_EQ(messages[2].text, "GO!");
  for (const Message& m : messages) {
    SCOPED_TRACE(m.text);
    EXPECT_EQ(m.right.x - int(m.playerLeft / 15), messages[0].right.x - int(messages[0].playerLeft / 15));
    EXPECT_EQ(m.right.y - int(m.playerTop / 15), messages[0].right.y - int(messages[0].playerTop / 15));
  }
  EXPECT_NE(messages[0].right.x, messages[2].right.x);
}

// A push made while the start sequence runs is taken by the button's handler and then
// overwritten by "WAIT".
TEST_F(StageScriptTest, PushDuringTheRiseOrTheCountdownIsLost) {
  for (int pressAt : {62, 67}) {  // a rise step with the button standing; the countdown
    SCOPED_TRACE(pressAt);
    int pumps = 0;
    std::string_view afterPress;
    hb.onPump = [&] {
      ++pumps;
      if (pumps == pressAt + 1) afterPress = taro::sScene;
      if (pumps == pressAt) hb.InjectClick(Px(*Form1).x + 8, Px(*Form1).y + 8);
    };
    RunStart();
    EXPECT_EQ(afterPress, taro::kPush);
    EXPECT_EQ(taro::sScene, taro::kWait);
    Pass();
    EXPECT_EQ(taro::sScene, taro::kWait);  // no dodge was started
    hb.onPump = nullptr;
    taro::sScene = taro::kResetScr;
    Pass();
  }
}

class EndScriptTest : public StageScriptTest {
 protected:
  void SetUp() override {
    StageScriptTest::SetUp();
    RunStart();
    for (auto& bomb : aBomb) bomb->Show();
    hb.ClearSleeps();
    Watch();
  }

  // The button's top at each pump, as it sank.
  std::vector<int> ButtonTops(size_t from) const {
    std::vector<int> out;
    for (size_t i = from; i < seen.size(); ++i) out.push_back(seen[i].button.y);
    return out;
  }

  // What a sink of the button shows over 65 steps from one pixel below standing height.
  std::vector<int> ButtonSink(int before) const {
    std::vector<int> out;
    for (int i = 0; i < 65; ++i) {
      const int y = FloorPx() - 32 + i;
      out.push_back(y > FloorPx() - 18 ? y : before);
    }
    return out;
  }
};

TEST_F(EndScriptTest, CompletionShowsTheMessageThenSinksFigureAndButton) {
  std::vector<std::string> texts;
  hb.onPump = [&, watch = hb.onPump] {
    watch();
    if (taro::frmC.Loaded())
      for (const auto& t : hb.State(*taro::frmC)->surface->texts) texts.push_back(t.text);
  };
  const float left = frmPlayer->Left();  // one twip short of 6000: the start pass walked
  taro::CompleteStage();
  Snap("after the completion");
  EXPECT_EQ(texts, std::vector<std::string>{"Congratulations!"});
  EXPECT_FALSE(aBomb[0]->Visible());
  EXPECT_FALSE(aBomb[1]->Visible());
  EXPECT_TRUE(aBomb[2]->Visible());  // only the two that fly are hidden

  // The message pump, the pump after the balloon is gone, then the sink's 65 steps.
  ASSERT_EQ(seen.size(), 2u + 65u);
  for (int i = 0; i < 65; ++i) {
    EXPECT_EQ(seen[2 + size_t(i)].playerTop, float(double(F()) - 480 + 15.0 * i)) << i;
    EXPECT_EQ(seen[2 + size_t(i)].playerLeft, left);
  }
  EXPECT_EQ(ButtonTops(2), ButtonSink(FloorPx() - 17));
  EXPECT_TRUE(frmPlayer->Visible());
  std::vector<uint32_t> want{2500};
  want.insert(want.end(), 65, 2);
  EXPECT_EQ(hb.Sleeps(), want);
  EXPECT_EQ(taro::sScene, taro::kResetScr);
}

// The crash at bomb 1's place, with bombs 0 and 1 hidden just before; then again, as a
// second hit in the same pass would run it.
TEST_F(EndScriptTest, CrashTwiceRunsTheWholeSequenceTwice) {
  aBomb[0]->Move(3000, 3000);
  aBomb[1]->Move(9000, 6000);
  std::vector<std::pair<int, int>> firstBurst;  // the particles in the explosion's first pump
  bool inBurst = false;
  int bursts = 0;
  hb.onPump = [&, watch = hb.onPump] {
    watch();
    int visible = 0, sx = 0, sy = 0;
    for (auto& dot : taro::aDot) {
      if (!dot.Loaded() || !dot->Visible()) continue;
      ++visible, sx += Px(*dot).x, sy += Px(*dot).y;
    }
    if (visible && !inBurst) {
      ++bursts;
      if (firstBurst.empty()) firstBurst.push_back({sx / visible, sy / visible});
    }
    inBurst = visible > 0;
  };
  for (int crash = 0; crash < 2; ++crash) {
    SCOPED_TRACE(crash);
    const size_t from = seen.size();
    hb.ClearSleeps();
    taro::CrashStage(1);
    if (crash == 0) Snap("after the first crash");
    ASSERT_GT(seen.size(), from + 65);
    // Red at the first pump, hidden from then on.
    EXPECT_EQ(seen[from].playerColor, kRed);
    EXPECT_EQ(seen[from].playerVisible, crash == 0);  // the second time it is already hidden
    for (size_t i = from + 1; i < seen.size(); ++i) ASSERT_FALSE(seen[i].playerVisible) << i;
    EXPECT_FALSE(aBomb[0]->Visible());
    EXPECT_FALSE(aBomb[1]->Visible());
    EXPECT_TRUE(aBomb[2]->Visible());
    // The sink: the last 65 pumps; the button first jumps back to one pixel below its
    // standing height, the figure does not move.
    const int before = crash == 0 ? FloorPx() - 17 : FloorPx() + 32;
    EXPECT_EQ(ButtonTops(seen.size() - 65), ButtonSink(before));
    for (size_t i = from; i < seen.size(); ++i) EXPECT_EQ(seen[i].player.y, FloorPx() - 32);
    // The explosion's own pauses, then 300 ms, then 2 ms a sink step.
    const std::vector<uint32_t>& sleeps = hb.Sleeps();
    ASSERT_GE(sleeps.size(), 66u);
    EXPECT_EQ(sleeps[sleeps.size() - 66], 300u);
    EXPECT_EQ(std::vector<uint32_t>(sleeps.end() - 65, sleeps.end()), std::vector<uint32_t>(65, 2));
    EXPECT_EQ(taro::sScene, taro::kResetScr);
  }
  EXPECT_EQ(bursts, 2);
  // Bomb 1 stands at 600, 400 pixels, bomb 0 at 200, 200: the burst is bomb 1's.
  ASSERT_EQ(firstBurst.size(), 1u);
  EXPECT_LT(std::abs(firstBurst[0].first - 600) + std::abs(firstBurst[0].second - 400), 60);
}

}  // namespace

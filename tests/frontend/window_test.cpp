// The twips front end of the window layer: what it keeps, what it shows and what it sends.
#include <string>

#include "tests/support/headless_fixture.h"

using plat::Form;
using plat::PixelGeometry;
using plat::Twips;
using plat::Window;
using plat::headless::ScreenConfig;

namespace {

class WindowTest : public HeadlessTest {
 protected:
  // A loaded window of the test sprite design, as the program's forms make them.
  Form<> sprite{kSprite};
  Form<> other{kSprite};
  ~WindowTest() override {
    sprite.Unload();
    other.Unload();
  }
  PixelGeometry Shown(Window& w) { return StateOf(w).geometry; }
};

struct ScaleCase {
  float tpp;
  Twips value;
  int32_t pixel;
};

TEST_F(WindowTest, KeepsEveryValueExactlyAndShowsItAtTheNearestPixel) {
  const ScaleCase cases[] = {
      {15.0f, 1234.5f, 82},  // 82.3
      {15.0f, 7.4f, 0},
      {15.0f, 7.6f, 1},
      {15.0f, -30000.0f, -2000},  // off the screen
      {12.5f, 31.25f, 2},  // 2.5: halves go to the even neighbour
      {12.5f, 43.75f, 4},  // 3.5
      {12.5f, 1000.1f, 80},
  };
  for (const ScaleCase& c : cases) {
    ScreenConfig screen;
    screen.tppX = screen.tppY = c.tpp;
    hb.Configure(screen);
    sprite.Unload();
    Window& w = *sprite;
    const std::string where = "tpp " + std::to_string(c.tpp) + ", value " + std::to_string(c.value);
    w.SetLeft(c.value);
    // Offsets of an even number of pixels keep a half at a half, so each side is told apart.
    w.SetTop(c.value + 2 * c.tpp);
    w.SetWidth(c.value + 4 * c.tpp);
    w.SetHeight(c.value + 6 * c.tpp);
    EXPECT_EQ(w.Left(), c.value) << where;
    EXPECT_EQ(w.Top(), c.value + 2 * c.tpp) << where;
    EXPECT_EQ(w.Width(), c.value + 4 * c.tpp) << where;
    EXPECT_EQ(w.Height(), c.value + 6 * c.tpp) << where;
    EXPECT_EQ(Shown(w), (PixelGeometry{c.pixel, c.pixel + 2, c.pixel + 4, c.pixel + 6})) << where;
  }
}

TEST_F(WindowTest, EachSideIsWrittenAlone) {
  Window& w = *sprite;
  w.SetLeft(4500);
  EXPECT_EQ(w.Top(), kSprite.top);
  w.SetTop(600);
  EXPECT_EQ(w.Left(), 4500);
  w.SetHeight(90);
  EXPECT_EQ(w.Width(), kSprite.width);
  EXPECT_EQ(Shown(w), (PixelGeometry{300, 40, 32, 6}));  // a size change keeps the corner

  const uint64_t before = hb.ScreenCalls();
  w.Move(150, 300);
  EXPECT_EQ(hb.ScreenCalls(), before + 1);  // one change on screen
  EXPECT_EQ(Shown(w), (PixelGeometry{10, 20, 32, 6}));
  EXPECT_EQ(w.Height(), 90);
}

TEST_F(WindowTest, OneTwipDecrementsOfLeftNeverStall) {
  Window& w = *sprite;
  w.SetLeft(6000);
  int32_t lastPx = w.Pixels().x, lastMove = 0, moves = 0;
  for (int i = 1; i <= 1000; ++i) {
    w.SetLeft(w.Left() - 1);
    ASSERT_EQ(w.Left(), Twips(6000 - i));
    const int32_t px = Shown(w).x;
    if (px == lastPx) continue;
    ASSERT_EQ(px, lastPx - 1) << "after " << i;
    if (moves > 0) {
      ASSERT_EQ(i - lastMove, 15) << "after " << i;
    }
    lastPx = px, lastMove = i, ++moves;
  }
  EXPECT_EQ(Shown(w).x, 333);  // 5000 twips
  EXPECT_EQ(moves, 67);
}

TEST_F(WindowTest, ASetThatChangesNothingOnScreenSendsNothing) {
  Window& w = *sprite;
  w.Move(1500, 1500);
  w.SetVisible(true);
  w.SetBackColor(0x00FF0000);
  const uint64_t before = hb.ScreenCalls();
  w.SetLeft(1507);  // still pixel 100
  w.SetTop(1493);
  w.Move(1501, 1499);
  w.SetWidth(485);
  w.SetHeight(480);
  w.SetVisible(true);
  w.SetBackColor(0x00FF0000);
  w.SetPicture(kSprite.picture);
  EXPECT_EQ(hb.ScreenCalls(), before);
  EXPECT_EQ(w.Left(), 1501);  // yet every value is kept
  EXPECT_EQ(w.Width(), 485);
}

TEST_F(WindowTest, ShowRaisesAboveTheOthersOnce) {
  Window& a = *sprite;
  Window& b = *other;
  a.Show();
  b.Show();
  EXPECT_TRUE(a.Visible());
  EXPECT_GT(StateOf(b).z, StateOf(a).z);
  a.Show();
  EXPECT_GT(StateOf(a).z, StateOf(b).z);
  const uint64_t before = hb.ScreenCalls();
  a.Show();
  EXPECT_EQ(hb.ScreenCalls(), before);
  b.Show();  // the other above it again
  ASSERT_GT(StateOf(b).z, StateOf(a).z);
  a.SetVisible(false);
  EXPECT_FALSE(StateOf(a).visible);
  a.Show();  // shown again: raised above the other
  EXPECT_TRUE(StateOf(a).visible);
  EXPECT_GT(StateOf(a).z, StateOf(b).z);

  // Another program raises a window over it: the next Show raises it again, once.
  const plat::PixelGeometry g = StateOf(a).geometry;
  const uint64_t cover = hb.AddForeignWindow(g);
  EXPECT_EQ(hb.HitTest(g.x + 1, g.y + 1), nullptr);
  a.Show();
  EXPECT_EQ(hb.HitTest(g.x + 1, g.y + 1), &StateOf(a));
  const uint64_t raised = hb.ScreenCalls();
  a.Show();
  EXPECT_EQ(hb.ScreenCalls(), raised);
  hb.RaiseForeign(cover);
  b.Show();  // the program's other window, elsewhere raised above it, does not uncover it
  a.Show();
  EXPECT_EQ(hb.HitTest(g.x + 1, g.y + 1), &StateOf(a));
}

TEST_F(WindowTest, ShowRaisesAboveAWindowMadeLater) {
  sprite->Show();
  Form<> later{kSprite};
  later->SetVisible(true);  // made on top, shown where it stands
  ASSERT_GT(StateOf(*later).z, StateOf(*sprite).z);
  sprite->Show();
  EXPECT_GT(StateOf(*sprite).z, StateOf(*later).z);
}

int g_loads = 0;
Form<>* g_loading = nullptr;
void CountLoad() {
  ++g_loads;
  (*g_loading)->SetWidth(90);  // a load handler touches its own form without reloading it
}
constexpr plat::WindowDesign kLoaded{.name = "frmLoaded", .left = 150, .top = 300,
                                     .width = 1575, .height = 375, .backColor = 0x00123456,
                                     .load = CountLoad};

TEST_F(WindowTest, FormLoadsOnFirstTouchAndAgainAfterUnload) {
  Form<> form{kLoaded};
  g_loading = &form;
  g_loads = 0;
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(form.Peek(), nullptr);
  EXPECT_EQ(g_loads, 0);
  const size_t windowsBefore = hb.LiveWindowCount();

  EXPECT_EQ(form->Height(), 375);  // the first touch loads it
  EXPECT_EQ(g_loads, 1);
  EXPECT_EQ(form->Width(), 90);
  EXPECT_FALSE(form->Visible());
  const auto& s = StateOf(*form);
  EXPECT_FALSE(s.visible);
  EXPECT_EQ(s.surface->backColor, 0x00123456u);
  EXPECT_EQ(s.geometry, (PixelGeometry{10, 20, 6, 25}));
  EXPECT_EQ(hb.LiveWindowCount(), windowsBefore + 1);

  form->SetHeight(270);
  form->SetBackColor(0);
  form->Show();
  form.Unload();
  EXPECT_EQ(hb.LiveWindowCount(), windowsBefore);
  form.Unload();  // unloading an unloaded form does nothing
  EXPECT_EQ(g_loads, 1);

  EXPECT_EQ(form->Height(), 375);  // back to the design
  EXPECT_EQ(form->BackColor(), 0x00123456u);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(StateOf(*form).visible);
  EXPECT_EQ(g_loads, 2);
  form.Unload();
}

constexpr plat::WindowDesign kCentered{.name = "frmCentered", .kind = plat::WindowKind::kDialog,
                                       .width = 3945, .height = 1125, .centered = true};

TEST_F(WindowTest, CenteredDesignStandsInTheMiddleOfTheScreen) {
  Form<> form{kCentered};
  EXPECT_EQ(form->Left(), (1024 * 15 - 3945) / 2.0f);
  EXPECT_EQ(form->Top(), (768 * 15 - 1125) / 2.0f);
  EXPECT_EQ(StateOf(*form).geometry, (PixelGeometry{380, 346, 263, 75}));  // halves to even
}

constexpr plat::LineDesign kLines[] = {
    {.x1 = -135, .y1 = 870, .x2 = 10330, .y2 = 870, .color = 0x00FFFFFF, .widthPx = 1},
    {.x1 = -45, .y1 = 885, .x2 = 10330, .y2 = 885, .color = 0x00FFFFFF, .widthPx = 2,
     .systemTextColor = true},
};
constexpr plat::WindowDesign kText{.name = "frmText", .width = 600, .height = 220,
                                   .lines = kLines};

// The design names no font, so the window writes in the default 9-point font: 7 pixels an
// ASCII character, 13 any other and 13 a line on the headless backend.
TEST_F(WindowTest, PrintDrawsLineUnderLineUntilCls) {
  Form<> form{kText};
  Window& w = *form;
  EXPECT_EQ(w.TextWidth("GO!"), 3 * 7 * 15);
  EXPECT_EQ(w.TextWidth("よけ"), 2 * 13 * 15);
  w.SetForeColor(0x00FFFFFF);
  w.SetCurrentY(37);
  w.Print("Ready...");
  w.Print("GO!");
  const auto& s = StateOf(w);
  ASSERT_EQ(s.surface->texts.size(), 2u);
  EXPECT_EQ(s.surface->texts[0].text, "Ready...");
  EXPECT_EQ(s.surface->texts[0].y, 2);
  EXPECT_EQ(w.TextWidth(s.surface->texts[0].text), 56 * 15);
  EXPECT_EQ(s.surface->texts[1].y, 2 + 13);
  EXPECT_EQ(s.surface->texts[1].color, 0x00FFFFFFu);
  EXPECT_EQ(w.CurrentY(), 37 + 2 * 13 * 15);
  w.Cls();
  EXPECT_TRUE(StateOf(w).surface->texts.empty());
  EXPECT_EQ(w.CurrentY(), 0);
}

// The same text measures and advances by its window's font size.
TEST_F(WindowTest, TextFollowsTheWindowsFontSize) {
  static constexpr plat::Font kSmall{"ＭＳ Ｐゴシック", 8.25f, false, 128};
  static constexpr plat::Font kLarge{"ＭＳ Ｐゴシック", 16.5f, false, 128};
  static constexpr plat::WindowDesign kSmallText{.name = "frmSmall", .width = 600, .height = 220,
                                                 .font = &kSmall};
  static constexpr plat::WindowDesign kLargeText{.name = "frmLarge", .width = 600, .height = 220,
                                                 .font = &kLarge};
  const struct {
    const plat::WindowDesign* design;
    int ascii, other, line;
  } cases[] = {{&kSmallText, 6, 12, 12}, {&kText, 7, 13, 13}, {&kLargeText, 12, 24, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design->name);
    Form<> form{*c.design};
    Window& w = *form;
    EXPECT_EQ(w.TextWidth("GO!"), 3 * c.ascii * 15);
    EXPECT_EQ(w.TextWidth("よけ!"), (2 * c.other + c.ascii) * 15);
    w.Print("GO!");
    EXPECT_EQ(w.CurrentY(), c.line * 15);
  }
}

TEST_F(WindowTest, LinesStartFromTheDesignAndMoveOneByOne) {
  Form<> form{kText};
  Window& w = *form;
  const auto& s = StateOf(w);
  ASSERT_EQ(s.surface->lines.size(), 2u);
  EXPECT_EQ(s.surface->lines[0].x1, -9);
  EXPECT_EQ(s.surface->lines[0].y1, 58);
  EXPECT_EQ(s.surface->lines[1].x1, -3);
  EXPECT_TRUE(s.surface->lines[1].systemColor);  // the window-text colour
  EXPECT_EQ(s.surface->lines[1].widthPx, 2);
  w.SetLine(1, 0, 202, 600, 202);
  EXPECT_EQ(s.surface->lines[1].y1, 13);  // 13.47
  EXPECT_EQ(s.surface->lines[1].x2, 40);
  EXPECT_EQ(s.surface->lines[0].y1, 58);
}

TEST(MeasureText, CountsCodePointsNotBytes) {
  using plat::headless::HeadlessBackend;
  constexpr plat::Font kFont{"ＭＳ Ｐゴシック", 8.25f, false, 128};
  const std::pair<std::string, int32_t> cases[] = {
      {"", 0},
      {"Good luck to examination...", 27 * 6},
      {"よけよけタロウ", 7 * 12},
      {"Ａ1", 12 + 6},
      {"\xF0\x9F\x98\x80", 12},     // four bytes, one character
      {"\xFF" "a", 12 + 6},         // a stray byte is a character of its own
      {"\xE3\x81", 12 + 12},        // so is each byte of a cut-off sequence
  };
  for (const auto& [text, width] : cases)
    EXPECT_EQ(HeadlessBackend::MeasureText(text, kFont), width) << text;
}

// Proportional to the point size, each character rounded on its own; the face and the
// weight take no part.
TEST(MeasureText, ScalesWithThePointSize) {
  using plat::headless::HeadlessBackend;
  const struct {
    plat::Font font;
    int32_t goWidth, yokeWidth, line;
  } cases[] = {
      {{"ＭＳ Ｐゴシック", 8.25f, false, 128}, 18, 24, 12},
      {{"ＭＳ Ｐゴシック", 9, false, 128}, 21, 26, 13},
      {{"ＭＳ Ｐ明朝", 11.25f, true, 128}, 24, 32, 16},
      {{"Times New Roman", 9.75f, true, 0}, 21, 28, 14},
      {{"Times New Roman", 16.5f, false, 0}, 36, 48, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font.points);
    EXPECT_EQ(HeadlessBackend::MeasureText("GO!", c.font), c.goWidth);
    EXPECT_EQ(HeadlessBackend::MeasureText("よけ", c.font), c.yokeWidth);
    EXPECT_EQ(HeadlessBackend::LineHeight(c.font), c.line);
  }
}

}  // namespace

// The pop-up menu of the start panel and the version dialog it opens.
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "taro/version.h"

#include "balloon/balloon.h"
#include "tests/game/stage_fixture.h"

namespace {

using plat::headless::DialogAction;
using taro::frm_Version;

constexpr int32_t kVersionItem = 0, kExitItem = 2;

class MenuTest : public StageTest {
 protected:
  void SetUp() override { ToTitle(); }

  // A right press on the left zone, with the menu choice queued; the pump runs the menu.
  void Choose(int32_t item) {
    hb.QueueMenuChoice(item);
    PressAt(*frmStart, 10, 28, plat::kRightButton);
    plat::DoEvents();
  }
};

TEST_F(MenuTest, ExitWritesEndWithNoBalloonLoaded) {
  Choose(kExitItem);
  EXPECT_EQ(taro::sScene, taro::kEnd);
  EXPECT_FALSE(taro::frmL.Loaded() || taro::frmC.Loaded() || taro::frmR.Loaded());
}

TEST_F(MenuTest, ExitUnloadsTheBalloonWindows) {
  taro::frmL.Get();
  taro::frmC.Get();
  taro::frmR.Get();
  Choose(kExitItem);
  EXPECT_EQ(taro::sScene, taro::kEnd);
  EXPECT_FALSE(taro::frmL.Loaded() || taro::frmC.Loaded() || taro::frmR.Loaded());
}

TEST_F(MenuTest, DismissedMenuOrSeparatorDoesNothing) {
  for (int32_t item : {-1, 1}) {
    Choose(item);
    EXPECT_EQ(taro::sScene, taro::kResetScr);
    EXPECT_EQ(hb.ModalsRun(), 0u);
  }
}

// Each opening makes the dialog afresh and closing destroys it; the main loop stands
// still meanwhile.
TEST_F(MenuTest, VersionTwiceOpensAFreshDialogEachTime) {
  std::vector<uint64_t> opened;  // the native windows, by the order they were made
  hb.onModal = [&] {
    ASSERT_TRUE(frm_Version.Loaded());
    const uint64_t id = hb.State(*frm_Version)->id;
    if (opened.empty() || opened.back() != id) opened.push_back(id);
  };
  taro::frmMenu.Get();
  const size_t windows = hb.LiveWindowCount();
  for (int i = 0; i < 2; ++i) {
    hb.QueueDialogAction(DialogAction::kEnter);
    Choose(kVersionItem);
    EXPECT_FALSE(frm_Version.Loaded());
    EXPECT_EQ(hb.LiveWindowCount(), windows);
  }
  EXPECT_EQ(hb.ModalsRun(), 2u);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0], opened[1]);
  EXPECT_EQ(taro::sScene, taro::kResetScr);
}

// How many passes of its loop the dialog stayed open for a queue of actions: Enter and
// the close box close it at once; Escape leaves it open until the next action.
TEST_F(MenuTest, EnterAndCloseBoxCloseTheDialogEscapeDoesNot) {
  struct Case {
    const char* what;
    std::vector<DialogAction> actions;
    int passesOpen;
  };
  const Case cases[] = {
      {"enter", {DialogAction::kEnter}, 1},
      {"close box", {DialogAction::kCloseBox}, 1},
      {"escape, then enter", {DialogAction::kEscape, DialogAction::kEnter}, 2},
      {"escape twice, then the close box",
       {DialogAction::kEscape, DialogAction::kEscape, DialogAction::kCloseBox},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int passes = 0;
    hb.onModal = [&] { passes += frm_Version.Loaded(); };
    for (DialogAction a : c.actions) hb.QueueDialogAction(a);
    Choose(kVersionItem);
    EXPECT_EQ(passes, c.passesOpen);
    EXPECT_FALSE(frm_Version.Loaded());
  }
}

TEST_F(MenuTest, DialogStandsCentredOnTheScreen) {
  plat::PixelGeometry seen{};
  hb.onModal = [&] { seen = Px(*frm_Version); };
  hb.QueueDialogAction(DialogAction::kEnter);
  Choose(kVersionItem);
  // 3945 x 1125 twips at 15 per pixel, centred on a 1024 x 768 screen: 5707.5, 5197.5.
  EXPECT_EQ(seen, (plat::PixelGeometry{380, 346, 263, 75}));
}

// The dialog is toolkit UI, not pixel art: on a scaled desktop it is laid out at the
// desktop's own scale, which may be fractional, and centred on the device screen; with no
// such scale it goes by k as the sprites do.
TEST_F(MenuTest, ScaledDialogTakesTheDesktopsUiScale) {
  const struct {
    int32_t k;
    double ui;
    plat::PixelGeometry want;
  } cases[] = {
      {1, 0, {380, 346, 263, 75}},
      {2, 0, {760, 692, 526, 150}},
      {2, 2.0, {760, 692, 526, 150}},
      // 3945 x 1125 twips at 10 a device pixel on 2048 x 1536: 394.5 and 112.5 to even.
      {2, 1.5, {827, 712, 394, 112}},
      {3, 2.5, {1207, 1058, 658, 188}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k) + ", UI scale " + std::to_string(c.ui));
    plat::headless::ScreenConfig config;
    config.scale = c.k;
    config.uiScale = c.ui;
    hb.Configure(config);
    plat::PixelGeometry seen{};
    int32_t labelRight = 0;
    hb.onModal = [&] {
      seen = Px(*frm_Version);
      labelRight = hb.State(*frm_Version)->surface->labels[0].right;
    };
    hb.QueueDialogAction(DialogAction::kEnter);
    Choose(kVersionItem);
    EXPECT_EQ(seen, c.want);
    EXPECT_GT(labelRight, 0);
    EXPECT_LE(labelRight, c.want.width) << "an element reaches past the dialog";
  }
}

// The menu a right press on the panel opens, as the window system is handed it.
TEST_F(MenuTest, PopUpOffersVersionThenAnExitBelowASeparator) {
  Choose(-1);
  EXPECT_EQ(hb.LastMenuItems(), (std::vector<std::string>{"バージョン情報", "-", "終了"}));
  EXPECT_STREQ(taro::mpop.text, "mpop");
}

// The version dialog as it stands open: its caption and icon, its texts in their fonts,
// the etched rule (a white line over a dark one in the window-text colour) and OK as the
// default button.
TEST_F(MenuTest, VersionDialogShowsItsTextsFontsRuleAndDefaultButton) {
  bool seen = false;
  hb.onModal = [&] {
    if (std::exchange(seen, true)) return;
    const plat::headless::WindowState& s = *hb.State(*frm_Version);
    const plat::WindowDesign& d = *s.design;
    EXPECT_EQ(d.kind, plat::WindowKind::kDialog);
    EXPECT_STREQ(d.caption, "バージョン情報");
    EXPECT_EQ(d.icon, &taro::kProgramIcon);
    ASSERT_EQ(d.images.size(), 1u);
    EXPECT_EQ(d.images[0].picture, &taro::kProgramIcon);

    struct Text {
      std::string text;
      const char* face;  // null: the dialog's own font
      float points;
      bool bold;
    };
    const Text want[] = {{"よけよけタロウ", "ＭＳ Ｐ明朝", 11.25f, true},
                         {"Version " TARO_VERSION, "Times New Roman", 9.75f, true},
                         {"", nullptr, 0, false}};
    ASSERT_EQ(d.labels.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
      SCOPED_TRACE(i);
      const plat::LabelDesign& l = d.labels[i];
      ASSERT_NE(l.text, nullptr);
      if (want[i].face) {
        EXPECT_EQ(l.text, want[i].text);
        ASSERT_NE(l.font, nullptr);
        EXPECT_STREQ(l.font->face, want[i].face);
        EXPECT_EQ(l.font->points, want[i].points);
        EXPECT_EQ(l.font->bold, want[i].bold);
      } else {
        EXPECT_GT(std::string_view(l.text).size(), 0u);  // the notice
        EXPECT_EQ(l.font, nullptr);
      }
    }
    EXPECT_EQ(d.labels[0].font->charset, 128);

    ASSERT_EQ(s.surface->buttons.size(), 1u);
    EXPECT_STREQ(d.buttons[0].text, "OK");
    EXPECT_EQ(s.surface->defaultButton, 0);

    // The rule across the whole dialog: white on row 58, dark on row 59, the dialog's grey
    // above and below.
    const plat::headless::Image img = hb.Render();
    const plat::PixelGeometry& g = s.geometry;
    for (int x : {0, g.width / 2, g.width - 1}) {
      SCOPED_TRACE(x);
      EXPECT_EQ(img.At(g.x + x, g.y + 57), 0x00C0C0C0u);
      EXPECT_EQ(img.At(g.x + x, g.y + 58), 0x00FFFFFFu);
      EXPECT_EQ(img.At(g.x + x, g.y + 59), 0x00000000u);
      EXPECT_EQ(img.At(g.x + x, g.y + 62), 0x00C0C0C0u);
    }
    const auto& lines = s.surface->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].systemColor);  // the dark line follows the system's text colour
    EXPECT_EQ(lines[1].widthPx, 2);
    for (size_t i : {0u, 2u}) EXPECT_FALSE(lines[i].systemColor) << i;
  };
  hb.QueueDialogAction(DialogAction::kEnter);
  Choose(kVersionItem);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(frm_Version.Loaded());
}

// The icon keeps to the classic 16-colour palette.
TEST(ProgramIcon, Is32By32InTheClassicPalette) {
  const std::set<plat::Color> classic{0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  const plat::Picture& icon = taro::kProgramIcon;
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  std::set<plat::Color> used;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) used.insert(icon.At(x, y));
  for (plat::Color c : used) EXPECT_TRUE(classic.count(c)) << std::hex << c;
  EXPECT_TRUE(used.count(taro::kProgramIconBackground));
  EXPECT_GT(used.size(), 3u);
}

}  // namespace

// The modal parts: a dialog's loop with its default button, Escape and close box, the
// rest of the program disabled meanwhile, and the pop-up menu.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"
#include "tests/win32/backend_fixture.h"

namespace {

using plat::WindowDesign;
using plat::WindowKind;

std::vector<std::string> g_events;
HWND g_sprite = nullptr, g_disabledSprite = nullptr;

void Unload();
void OnOk() {
  g_events.push_back(std::string("ok, others ") +
                     (IsWindowEnabled(g_sprite) ? "enabled" : "disabled"));
  Unload();
}
void OnCloseBox() {
  g_events.push_back("close box");
  Unload();
}
void OnOther() { g_events.push_back("other button"); }

const std::array<plat::ButtonDesign, 2> kButtons{{
    {300, 120, 795, 345, "Other", false, OnOther},
    {3075, 120, 795, 345, "OK", true, OnOk},
}};
const std::array<plat::Color, 4> kIconPixels{0x000000FF, 0x0000FF00, 0x00FF0000, 0};
const plat::Picture kIcon{2, 2, kIconPixels.data()};
const WindowDesign kDialog{.name = "dlg", .kind = WindowKind::kDialog, .width = 3945,
                           .height = 1125, .centered = true, .caption = "Dialog",
                           .icon = &kIcon, .closeBox = OnCloseBox, .buttons = kButtons};
plat::Form<> g_dialog(kDialog);
void Unload() { g_dialog.Unload(); }

const WindowDesign kSprite{.name = "sprite", .left = 1500, .top = 1500, .width = 300,
                           .height = 300};
const WindowDesign kDisabledSprite{.name = "still", .left = 3000, .top = 1500, .width = 300,
                                   .height = 300, .enabled = false};

class ModalTest : public win32test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    g_events.clear();
    sprite_ = std::make_unique<plat::Window>(kSprite);
    sprite_->CreateNative();
    sprite_->Show();
    still_ = std::make_unique<plat::Window>(kDisabledSprite);
    still_->CreateNative();
    still_->Show();
    g_sprite = win32test::HwndOf(*sprite_);
    g_disabledSprite = win32test::HwndOf(*still_);
  }
  void TearDown() override { g_dialog.Unload(); }

  // Opens the dialog with these keys queued for the control that has the focus (or, with
  // `frameFocused`, for the dialog itself), and returns once it has been closed.
  void RunWith(std::initializer_list<WPARAM> keys, bool closeBox = false,
               bool frameFocused = false) {
    plat::Window& dlg = *g_dialog;
    dlg.Show();
    if (frameFocused) SetFocus(win32test::HwndOf(dlg));
    HWND focus = GetFocus();
    for (WPARAM vk : keys) {
      PostMessageW(focus, WM_KEYDOWN, vk, 1);
      PostMessageW(focus, WM_KEYUP, vk, 1 | (3u << 30));
    }
    if (closeBox) PostMessageW(win32test::HwndOf(dlg), WM_CLOSE, 0, 0);
    dlg.ShowModal();
  }
  std::unique_ptr<plat::Window> sprite_, still_;
};

TEST_F(ModalTest, EnterPressesTheDefaultButtonAndEscapeDoesNothing) {
  RunWith({VK_ESCAPE, VK_RETURN});
  EXPECT_FALSE(g_dialog.Loaded());
  EXPECT_EQ(g_events, (std::vector<std::string>{"ok, others disabled"}));
  EXPECT_TRUE(IsWindowEnabled(g_sprite));
  EXPECT_FALSE(IsWindowEnabled(g_disabledSprite)) << "a window disabled by design stays so";
}

// Enter presses the button that has the focus, as dialogs do; with the focus on no button
// it reaches the dialog as the dialog manager's OK, and presses the default button.
TEST_F(ModalTest, EnterPressesTheFocusedButtonOrElseTheDefault) {
  RunWith({VK_TAB, VK_RETURN}, true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"other button", "close box"}));
  g_events.clear();
  RunWith({VK_RETURN}, true, true);  // the close box only if Enter did nothing
  EXPECT_FALSE(g_dialog.Loaded());
  EXPECT_EQ(g_events, (std::vector<std::string>{"ok, others disabled"}));
}

TEST_F(ModalTest, CloseBoxGoesToTheGame) {
  RunWith({VK_ESCAPE}, true);
  EXPECT_FALSE(g_dialog.Loaded());
  EXPECT_EQ(g_events, (std::vector<std::string>{"close box"}));
  EXPECT_TRUE(IsWindowEnabled(g_sprite));
}

TEST_F(ModalTest, DialogIsCentredWithItsDefaultButtonFocusedAndIconSet) {
  plat::Window& dlg = *g_dialog;
  dlg.Show();
  HWND h = win32test::HwndOf(dlg);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
  EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
  HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr);
  wchar_t text[8] = {};
  GetWindowTextW(focus, text, 8);
  EXPECT_STREQ(text, L"OK");
  EXPECT_EQ(GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // Each icon drawn at the size the system asks of it, not one picture it must shrink.
  for (auto [which, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}}) {
    const auto icon = HICON(SendMessageW(h, WM_GETICON, which, 0));
    ICONINFO info{};
    ASSERT_TRUE(icon && GetIconInfo(icon, &info)) << which;
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(metric)) << which;
    EXPECT_EQ(bm.bmHeight, GetSystemMetrics(metric)) << which;
  }
}

TEST_F(ModalTest, PopupMenuReturnsTheChosenItemOrNone) {
  const std::array<plat::MenuItem, 3> items{
      {{"バージョン情報", nullptr}, {"-", nullptr}, {"終了", nullptr}}};
  const plat::Menu menu{"mpop", items};
  const struct {
    std::vector<WPARAM> keys;
    int32_t chosen;
  } cases[] = {
      {{VK_DOWN, VK_RETURN}, 0},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, 2},  // the separator is skipped
      {{VK_ESCAPE}, -1},
  };
  for (const auto& c : cases) {
    for (WPARAM vk : c.keys) {
      PostMessageW(g_sprite, WM_KEYDOWN, vk, 1);
      PostMessageW(g_sprite, WM_KEYUP, vk, 1 | (3u << 30));
    }
    EXPECT_EQ(sprite_->Native()->TrackPopupMenu(menu), c.chosen);
  }
}

}  // namespace

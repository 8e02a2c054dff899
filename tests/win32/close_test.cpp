// The system's requests to end, as Windows sends them: WM_CLOSE on a sprite or on the
// hidden owner (Alt+F4, a task list's end task, taskkill) and the session's end reach the
// program's handler; the dialog's WM_CLOSE is its close box alone.
#include <gtest/gtest.h>

#include "platform/window.h"
#include "tests/win32/backend_fixture.h"

namespace {

int g_endRequests = 0, g_closeBoxes = 0;

constexpr plat::WindowDesign kSprite{.name = "frmStart", .left = 3000, .top = 3000,
                                     .width = 600, .height = 600, .backColor = 0x00FF0000};
constexpr plat::WindowDesign kDialog{.name = "frmDialog", .kind = plat::WindowKind::kDialog,
                                     .width = 3000, .height = 1200, .closeBox = [] {
                                       ++g_closeBoxes;
                                     }};

class CloseTest : public win32test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    g_endRequests = g_closeBoxes = 0;
    plat::OnEndRequest([] { ++g_endRequests; });
  }
  void TearDown() override { plat::OnEndRequest(nullptr); }
};

TEST_F(CloseTest, AClosedSpriteOwnerOrSessionAsksToEndADialogsCloseIsItsOwn) {
  plat::Form<> sprite(kSprite), dialog(kDialog);
  sprite->Show();
  dialog->CreateNative();
  HWND s = win32test::HwndOf(*sprite), d = win32test::HwndOf(*dialog);
  HWND owner = GetWindow(s, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  struct Case {
    const char* what;
    HWND to;
    UINT message;
    WPARAM wp;
    int ends, closeBoxes;
  };
  const Case cases[] = {
      {"WM_CLOSE posted to a sprite", s, WM_CLOSE, 0, 1, 0},
      {"WM_CLOSE posted to the hidden owner", owner, WM_CLOSE, 0, 1, 0},
      {"WM_CLOSE posted to the dialog", d, WM_CLOSE, 0, 0, 1},
      {"the session ends", s, WM_ENDSESSION, TRUE, 1, 0},
      {"a session's end called off", s, WM_ENDSESSION, FALSE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_endRequests = g_closeBoxes = 0;
    PostMessageW(c.to, c.message, c.wp, 0);
    win32test::Settle();
    EXPECT_EQ(g_endRequests, c.ends);
    EXPECT_EQ(g_closeBoxes, c.closeBoxes);
    EXPECT_TRUE(IsWindow(s) && IsWindow(owner) && IsWindow(d)) << "the backend closed a window itself";
  }
  // Asked first, the program agrees to the session's end, and ends only once it is certain.
  g_endRequests = 0;
  EXPECT_EQ(SendMessageW(s, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(SendMessageW(owner, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(g_endRequests, 0);
}

}  // namespace

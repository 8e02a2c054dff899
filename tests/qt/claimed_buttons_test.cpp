// A sprite's buttons claimed by the program before a window manager manages it: another
// client's synchronous grab of a button there (a click-to-focus grab, which freezes the
// pointer until it is replayed) fails, and the program's own presses still arrive, with
// the pointer free once the button is up; a menu that such a press opens takes the pointer
// and the keys.
#include <gtest/gtest.h>
#include <xcb/xinput.h>

#include <QApplication>
#include <QTimer>

#include "platform/qt/window_widget.h"
#include "platform/qt/x11/sprite_requests.h"
#include "tests/qt/desktop.h"
#include "tools/common/xcb/reply.h"

namespace {

using desk::Events;

// As a window manager asks it of a client's window: button 1, any modifier, synchronous,
// on the core pointer; whether the server granted it.
bool OtherClientGrabs(xcb_window_t w) {
  xh::Connection& x = desk::X();
  const uint32_t mask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE;
  const uint32_t anyModifier = XCB_INPUT_MODIFIER_MASK_ANY;
  auto r = xh::Own(xcb_input_xi_passive_grab_device_reply(
      x.Get(),
      xcb_input_xi_passive_grab_device(x.Get(), XCB_CURRENT_TIME, w, XCB_NONE, 1,
                                       2 /* the core pointer */, 1, 1, XCB_INPUT_GRAB_TYPE_BUTTON,
                                       XCB_INPUT_GRAB_MODE_22_SYNC, XCB_INPUT_GRAB_MODE_22_ASYNC,
                                       XCB_INPUT_GRAB_OWNER_NO_OWNER, &mask, &anyModifier),
      nullptr));
  const bool granted = r && r->num_modifiers == 0;
  if (granted) {
    xcb_input_xi_passive_ungrab_device(x.Get(), w, 1, 2, 1, XCB_INPUT_GRAB_TYPE_BUTTON, &anyModifier);
    x.Sync();
  }
  return granted;
}

bool KeyboardGrabbable() {
  xh::Connection& x = desk::X();
  auto r = xh::Own(xcb_grab_keyboard_reply(
      x.Get(),
      xcb_grab_keyboard(x.Get(), 0, x.Root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                        XCB_GRAB_MODE_ASYNC),
      nullptr));
  if (!r || r->status != XCB_GRAB_STATUS_SUCCESS) return false;
  xcb_ungrab_keyboard(x.Get(), XCB_CURRENT_TIME);
  x.Sync();
  return true;
}

bool PointerGrabbable() {
  xh::Connection& x = desk::X();
  auto r = xh::Own(xcb_grab_pointer_reply(
      x.Get(),
      xcb_grab_pointer(x.Get(), 0, x.Root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
  if (!r || r->status != XCB_GRAB_STATUS_SUCCESS) return false;
  xcb_ungrab_pointer(x.Get(), XCB_CURRENT_TIME);
  x.Sync();
  return true;
}

class ClaimedButtonsTest : public testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
};

// Unclaimed, the other client's grab is granted: the case shows the check can fail.
TEST_F(ClaimedButtonsTest, AnotherClientsGrabFailsOnlyWhereClaimedAndPressesStillArrive) {
  static const plat::WindowDesign design{.name = "claimed", .backColor = plat::RGB(0, 255, 0),
                                         .mouseDown = desk::Down<7>};
  for (const bool claimed : {true, false}) {
    SCOPED_TRACE(claimed ? "claimed" : "unclaimed");
    Events().clear();
    plat::Window sprite(design);
    sprite.CreateNative();
    desk::ShowAt(sprite, 300, 300, 40, 40);
    // Here the window has been shown past the window manager: the claim is the same.
    if (claimed) {
      ASSERT_TRUE(plat::qt::x11::ClaimButtons(
          static_cast<plat::qt::WindowWidget&>(desk::WidgetOf(sprite)).X11()));
    }
    desk::PumpFor(50);
    const auto w = xcb_window_t(desk::XWindowOf(sprite));

    EXPECT_EQ(OtherClientGrabs(w), !claimed);
    // The left and the right button, as the game's handlers number them.
    for (const auto& [button, reported] : {std::pair{1, 1}, std::pair{3, 2}}) {
      const size_t before = Events().size();
      desk::Click(320, 320, button);
      ASSERT_TRUE(desk::WaitForEvents(before + 1)) << "button " << button;
      EXPECT_EQ(Events().back().element, 7);
      EXPECT_EQ(Events().back().button, reported);
      EXPECT_TRUE(PointerGrabbable()) << "after button " << button;
    }
  }
}

struct MenuLook {
  bool shown = false, pointerTaken = false, keysTaken = false;
};
MenuLook g_look;
plat::Window* g_owner = nullptr;
const plat::MenuItem kItems[] = {{"バージョン情報", [] {}}, {"-", nullptr}, {"終了", [] {}}};
const plat::Menu kMenu{"mpop", kItems};

// As the start panel does: a right press opens the menu, from inside the press's handling.
void OpenMenu(int16_t button, int16_t, float, float) {
  if (button != plat::kRightButton) return;
  QTimer look;
  int ticks = 0;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (QApplication::activePopupWidget() && !g_look.shown) {
      desk::PumpFor(100);
      g_look = {true, !PointerGrabbable(), !KeyboardGrabbable()};
      desk::Keys("Escape");
    }
    if (++ticks > 120)
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  look.start(25);
  g_owner->PopupMenu(kMenu);
}

TEST_F(ClaimedButtonsTest, AMenuThatAPressOnAClaimedSpriteOpensTakesThePointerAndTheKeys) {
  static const plat::WindowDesign design{.name = "frmStart", .mouseDown = OpenMenu};
  plat::Window sprite(design);
  g_owner = &sprite;
  g_look = {};
  desk::ShowAt(sprite, 300, 300, 40, 40);
  ASSERT_TRUE(plat::qt::x11::ClaimButtons(
      static_cast<plat::qt::WindowWidget&>(desk::WidgetOf(sprite)).X11()));
  desk::PumpFor(50);
  desk::Click(320, 320, 3);
  ASSERT_TRUE(desk::PumpUntil([] { return g_look.shown && !QApplication::activePopupWidget(); }, 5000));
  EXPECT_TRUE(g_look.pointerTaken);
  EXPECT_TRUE(g_look.keysTaken);
  EXPECT_TRUE(PointerGrabbable());
}

}  // namespace

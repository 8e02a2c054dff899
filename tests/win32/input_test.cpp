// Mouse input through the system's input queue: which element a press reaches, what makes
// a click, the cursor over a zone, and windows that take no input.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"
#include "tests/win32/backend_fixture.h"

namespace {

using plat::Window;
using plat::WindowDesign;
using win32test::MouseButton;
using win32test::MouseTo;
using win32test::Settle;

std::vector<std::string> g_events;
plat::Form<>* g_unloadOnPress = nullptr;

void Note(const std::string& what, int16_t button, int16_t shift) {
  g_events.push_back(what + " b" + std::to_string(button) + " s" + std::to_string(shift));
}
void WindowDown(int16_t b, int16_t s, float, float) { Note("down window", b, s); }
void ZoneDown(int16_t b, int16_t s, float, float) { Note("down zone", b, s); }
void WindowClick() { g_events.push_back("click window"); }
void ZoneClick() { g_events.push_back("click zone"); }
void ExitClick() { g_events.push_back("click exit"); }
void UnloadingDown(int16_t, int16_t, float, float) {
  g_events.push_back("down, unloading");
  g_unloadOnPress->Unload();
}

// The hand cursor's shape matters less than its hot spot and mask; a 4 x 4 one will do.
constexpr std::array<plat::Color, 16> kCursorPixels{};
constexpr std::array<uint8_t, 16> kCursorMask{1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1};
const plat::Cursor kCursor{4, 4, kCursorPixels.data(), kCursorMask.data(), 2, 1};

// A start panel in miniature: 40 x 20 pixels at (300, 200), a zone over each half but for
// a gap of two columns between them, the right zone reaching past the window's bottom.
const std::array<plat::LabelDesign, 2> kZones{{
    {.left = 0, .top = 0, .width = 285, .height = 300, .cursor = &kCursor, .mouseDown = ZoneDown,
     .click = ZoneClick},
    {.left = 315, .top = 0, .width = 300, .height = 600, .cursor = &kCursor, .click = ExitClick},
}};
const WindowDesign kPanel{.name = "panel", .left = 4500, .top = 3000, .width = 600,
                          .height = 300, .mouseDown = WindowDown, .click = WindowClick,
                          .labels = kZones};

class InputTest : public win32test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    g_events.clear();
    MouseTo(0, 0);
  }
  Window& Show(const WindowDesign& design) {
    windows_.push_back(std::make_unique<Window>(design));
    Window& w = *windows_.back();
    w.CreateNative();
    w.Show();
    Settle();
    return w;
  }
  void Press(int32_t x, int32_t y, DWORD down, DWORD up) {
    MouseTo(x, y);
    MouseButton(down);
    MouseButton(up);
  }
  std::vector<std::unique_ptr<Window>> windows_;
};

// Any button presses; only the left one clicks, as on the other backends.
TEST_F(InputTest, PressesReachTheZoneOrTheWindowAndLeftReleasesOnTheSameElementClick) {
  Show(kPanel);
  const struct {
    int32_t x, y;
    DWORD down, up;
    std::vector<std::string> events;
  } cases[] = {
      {305, 205, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {"down zone b1 s0", "click zone"}},
      {305, 205, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, {"down zone b2 s0"}},
      {305, 205, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, {"down zone b4 s0"}},
      {320, 201, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {"down window b1 s0", "click window"}},
      // The exit zone has no mouse-down handler: only its click reaches the game.
      {330, 219, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {"click exit"}},
  };
  for (const auto& c : cases) {
    g_events.clear();
    Press(c.x, c.y, c.down, c.up);
    EXPECT_EQ(g_events, c.events) << c.x << ", " << c.y;
  }
}

TEST_F(InputTest, PressThatEndsElsewhereIsNoClick) {
  Show(kPanel);
  MouseTo(305, 205);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseTo(330, 205);  // onto the other zone
  MouseButton(MOUSEEVENTF_LEFTUP);
  MouseTo(305, 205);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseTo(500, 500);  // off the window
  MouseButton(MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(g_events, (std::vector<std::string>{"down zone b1 s0", "down zone b1 s0"}));
}

TEST_F(InputTest, ShiftAndControlComeWithThePress) {
  Show(kPanel);
  MouseTo(305, 205);
  win32test::Key(VK_SHIFT, true);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
  win32test::Key(VK_CONTROL, true);
  MouseButton(MOUSEEVENTF_LEFTDOWN);
  MouseButton(MOUSEEVENTF_LEFTUP);
  win32test::Key(VK_SHIFT, false);
  win32test::Key(VK_CONTROL, false);
  Settle();
  ASSERT_EQ(g_events.size(), 4u);
  EXPECT_EQ(g_events[0], "down zone b1 s1");
  EXPECT_EQ(g_events[2], "down zone b1 s3");
}

TEST_F(InputTest, OutsideTheOutlineAndOnDisabledWindowsNothingArrives) {
  Window& panel = Show(kPanel);
  HRGN left = CreateRectRgn(0, 0, 19, 20);
  ASSERT_NE(SetWindowRgn(win32test::HwndOf(panel), left, TRUE), 0);
  Settle();
  Press(330, 205, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(g_events.empty());

  WindowDesign disabled = kPanel;
  disabled.left = 9000;  // 600 pixels
  disabled.enabled = false;
  Show(disabled);
  Press(605, 205, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(InputTest, HandlerMayUnloadTheWindowThatDeliveredThePress) {
  static const std::array<plat::LabelDesign, 1> zone{
      {{.left = 0, .top = 0, .width = 600, .height = 300, .mouseDown = UnloadingDown,
        .click = ZoneClick}}};
  static const WindowDesign design{.name = "gone", .left = 4500, .top = 3000, .width = 600,
                                   .height = 300, .labels = zone};
  static plat::Form<> form(design);
  g_unloadOnPress = &form;
  form->Show();
  Settle();
  Press(305, 205, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(g_events, (std::vector<std::string>{"down, unloading"}));
}

TEST_F(InputTest, ZonesShowTheirCursor) {
  Show(kPanel);
  const auto cursorNow = [] { return GetCursor(); };  // as this thread last set it
  MouseTo(320, 205);  // the gap between the zones: the window has no cursor of its own
  EXPECT_EQ(cursorNow(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  MouseTo(305, 205);
  HCURSOR hand = cursorNow();
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hand, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 2u);
  EXPECT_EQ(info.yHotspot, 1u);
  // The AND mask lets the screen through where the cursor is transparent.
  uint8_t mask[4 * 2] = {};  // 4 rows, WORD-aligned
  ASSERT_NE(GetBitmapBits(info.hbmMask, sizeof(mask), mask), 0);
  EXPECT_EQ(mask[0] & 0xF0, 0xF0);
  EXPECT_EQ(mask[2] & 0xF0, 0x90);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

}  // namespace

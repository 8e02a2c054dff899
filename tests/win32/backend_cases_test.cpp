// The placements and input cases every backend must agree on, on the real window system:
// geometry read back from the HWND, input through the system's input queue.
#include <gtest/gtest.h>

#include <memory>

#include "tests/shared/backend_cases.h"
#include "tests/shared/scaled_backend.h"
#include "tests/win32/backend_fixture.h"
#include "tests/win32/foreign_window.h"

namespace {

// A button that is neither right nor middle is sent as the left one.
DWORD ButtonFlag(int16_t button, bool down) {
  switch (button) {
    case plat::kRightButton: return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case plat::kMiddleButton: return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    default: return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
}

class Win32Driver final : public cases::Driver {
 public:
  explicit Win32Driver(cases::ScaledBackend& backend) : backend_(backend) {}
  void SetTwipsPerPixel(float tpp) override { backend_.tpp = tpp; }
  // Position comes from the outer window in screen coordinates, size from the client area, so a
  // frame shifts neither the corner nor adds to the size.
  plat::PixelGeometry PlatformGeometry(plat::Window& w) override {
    HWND h = win32test::HwndOf(w);
    RECT outer{}, client{};
    GetWindowRect(h, &outer);
    GetClientRect(h, &client);
    return {outer.left, outer.top, client.right - client.left, client.bottom - client.top};
  }
  // A button event carries no position of its own and acts at the pointer, so the pointer has to
  // arrive first.
  void Press(int32_t x, int32_t y, int16_t button) override {
    win32test::MouseTo(x, y);
    win32test::MouseButton(ButtonFlag(button, true));
  }
  void Release(int32_t x, int32_t y, int16_t button) override {
    win32test::MouseTo(x, y);
    win32test::MouseButton(ButtonFlag(button, false));
  }
  void Settle() override { win32test::Settle(); }
  // The foreign window is created on first use and then only moved, until HideForeign destroys it.
  // A failed ASSERT returns from here, so PlaceOnTop is not reached without a window.
  void ShowForeign(const plat::PixelGeometry& where) override {
    if (!foreign_) foreign_ = std::make_unique<win32test::ForeignWindow>();
    ASSERT_NE(foreign_->Hwnd(), nullptr) << "Notepad did not start";
    foreign_->PlaceOnTop(where);
  }
  void HideForeign() override { foreign_.reset(); }

 private:
  cases::ScaledBackend& backend_;
  std::unique_ptr<win32test::ForeignWindow> foreign_;
};

class BackendCasesTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::InstallBackend(&scaled_); }
  // scaled_ dies with the fixture, so the shared backend must be back in place before that.
  void TearDown() override { plat::InstallBackend(&win32test::Backend()); }
  // Must stand before driver_, which keeps a reference to it and changes its scale while it is the
  // installed backend.
  cases::ScaledBackend scaled_{win32test::Backend()};
  Win32Driver driver_{scaled_};
};

TEST_F(BackendCasesTest, Placements) { cases::RunPlacements(driver_); }
TEST_F(BackendCasesTest, Input) { cases::RunInput(driver_); }
TEST_F(BackendCasesTest, AnotherProgramsWindowOverThePanelIsCover) { cases::RunCover(driver_); }

}  // namespace

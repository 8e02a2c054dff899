// The placements and input cases every backend must agree on, on the real window system:
// geometry read back from the HWND, input through the system's input queue.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/shared/backend_cases.h"
#include "tests/win32/backend_fixture.h"

namespace {

// The Win32 backend at another scale: it reports `tpp` twips per pixel and forwards the
// rest, so the front end converts as it would on a screen of that resolution.
class ScaledBackend final : public plat::Backend {
 public:
  explicit ScaledBackend(plat::Backend& inner) : inner_(inner) {}
  float tpp = 15.0f;

  plat::ScreenInfo Screen() override {
    plat::ScreenInfo s = inner_.Screen();
    s.tppX = s.tppY = tpp;
    return s;
  }
  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void Pump() override { inner_.Pump(); }
  void MessageBox(std::string_view text, std::string_view caption) override {
    inner_.MessageBox(text, caption);
  }
  [[noreturn]] void EndProcess(int code) override {
    inner_.EndProcess(code);
    std::abort();  // the inner backend does not return either
  }
  bool MayCreateRegion() override { return inner_.MayCreateRegion(); }
  std::unique_ptr<plat::NativeWindow> CreateWindow(const plat::WindowDesign& design,
                                                   const plat::Surface& surface,
                                                   const plat::PixelGeometry& geometry,
                                                   plat::InputSink& sink) override {
    return inner_.CreateWindow(design, surface, geometry, sink);
  }

 private:
  plat::Backend& inner_;
};

DWORD ButtonFlag(int16_t button, bool down) {
  switch (button) {
    case plat::kRightButton: return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    case plat::kMiddleButton: return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    default: return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
}

class Win32Driver final : public cases::Driver {
 public:
  explicit Win32Driver(ScaledBackend& backend) : backend_(backend) {}
  void SetTwipsPerPixel(float tpp) override { backend_.tpp = tpp; }
  plat::PixelGeometry PlatformGeometry(plat::Window& w) override {
    HWND h = win32test::HwndOf(w);
    RECT outer{}, client{};
    GetWindowRect(h, &outer);
    GetClientRect(h, &client);
    return {outer.left, outer.top, client.right - client.left, client.bottom - client.top};
  }
  void Press(int32_t x, int32_t y, int16_t button) override {
    win32test::MouseTo(x, y);
    win32test::MouseButton(ButtonFlag(button, true));
  }
  void Release(int32_t x, int32_t y, int16_t button) override {
    win32test::MouseTo(x, y);
    win32test::MouseButton(ButtonFlag(button, false));
  }
  void Settle() override { win32test::Settle(); }

 private:
  ScaledBackend& backend_;
};

class BackendCasesTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::InstallBackend(&scaled_); }
  void TearDown() override { plat::InstallBackend(&win32test::Backend()); }
  ScaledBackend scaled_{win32test::Backend()};
  Win32Driver driver_{scaled_};
};

TEST_F(BackendCasesTest, Placements) { cases::RunPlacements(driver_); }
TEST_F(BackendCasesTest, Input) { cases::RunInput(driver_); }

}  // namespace

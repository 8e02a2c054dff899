// The placements and input cases every backend must agree on, on a real X server: places
// read back from the server, input sent through the X test extension (xdotool).
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/api.h"
#include "tests/qt/desktop.h"
#include "tests/shared/backend_cases.h"

namespace {

// The Qt backend as it is, but for the twips per pixel the screen reports.
class OtherScale final : public plat::Backend {
 public:
  explicit OtherScale(plat::Backend& inner) : inner_(inner) {}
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
    std::abort();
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

int XButton(int16_t button) {
  switch (button) {
    case plat::kLeftButton: return 1;
    case plat::kMiddleButton: return 2;
    case plat::kRightButton: return 3;
    default: return 8;
  }
}

class QtDriver final : public cases::Driver {
 public:
  QtDriver() : scaled_(desk::Backend()) { plat::InstallBackend(&scaled_); }
  ~QtDriver() override { plat::InstallBackend(&desk::Backend()); }

  void SetTwipsPerPixel(float tpp) override { scaled_.tpp = tpp; }
  plat::PixelGeometry PlatformGeometry(plat::Window& w) override {
    const QRect r = desk::XGeometry(desk::XWindowOf(w));
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void Press(int32_t x, int32_t y, int16_t button) override {
    desk::PointerTo(x, y);
    desk::Run("xdotool mousedown " + std::to_string(XButton(button)));
  }
  void Release(int32_t x, int32_t y, int16_t button) override {
    desk::PointerTo(x, y);
    desk::Run("xdotool mouseup " + std::to_string(XButton(button)));
  }
  // What was sent has reached the server, and what the server sent back has been handled.
  void Settle() override { desk::PumpFor(150); }

 private:
  OtherScale scaled_;
};

TEST(BackendCases, Placements) {
  QtDriver driver;
  cases::RunPlacements(driver);
}

TEST(BackendCases, Input) {
  QtDriver driver;
  cases::RunInput(driver);
}

}  // namespace

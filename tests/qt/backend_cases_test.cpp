// The placements and input cases every backend must agree on, on a real X server: places
// read back from the server, input sent through the X test extension (xdotool).
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "platform/api.h"
#include "tests/qt/desktop.h"
#include "tests/shared/backend_cases.h"
#include "tests/shared/scaled_backend.h"

namespace {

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
  void ShowForeign(const plat::PixelGeometry& where) override {
    if (!foreign_) foreign_ = std::make_unique<QWidget>();
    desk::ShowPainted(*foreign_, Qt::blue, QRect(where.x, where.y, where.width, where.height));
    foreign_->raise();
  }
  void HideForeign() override { foreign_.reset(); }

 private:
  cases::ScaledBackend scaled_;
  std::unique_ptr<QWidget> foreign_;  // not one of the window layer's: another program's to it
};

TEST(BackendCases, Placements) {
  QtDriver driver;
  cases::RunPlacements(driver);
}

TEST(BackendCases, Input) {
  QtDriver driver;
  cases::RunInput(driver);
}

TEST(BackendCases, AnotherProgramsWindowOverThePanelIsCover) {
  QtDriver driver;
  cases::RunCover(driver);
}

}  // namespace

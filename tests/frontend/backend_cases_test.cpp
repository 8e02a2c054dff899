// The placements and input cases every backend must agree on, on the in-memory desktop.
#include "tests/support/headless_fixture.h"
#include "tests/shared/backend_cases.h"

namespace {

// Lets the shared cases drive the in-memory desktop: they see just the Driver interface, and each
// call is passed on to the fixture's backend.
class HeadlessDriver final : public cases::Driver {
 public:
  explicit HeadlessDriver(plat::headless::HeadlessBackend& hb) : hb_(hb) {}
  void SetTwipsPerPixel(float tpp) override {
    // Works on a copy of the present configuration, so the screen's other settings survive a
    // change of scale.
    plat::headless::ScreenConfig c = hb_.Config();
    c.tppX = c.tppY = tpp;
    hb_.Configure(c);
  }
  plat::PixelGeometry PlatformGeometry(plat::Window& w) override {
    return hb_.State(w)->geometry;
  }
  void Press(int32_t x, int32_t y, int16_t button) override { hb_.InjectPress(x, y, button); }
  void Release(int32_t x, int32_t y, int16_t button) override { hb_.InjectRelease(x, y, button); }
  void Settle() override { hb_.Pump(); }
  void ShowForeign(const plat::PixelGeometry& where) override {
    // One id is kept, so an earlier window must go first or nothing could remove it later.
    HideForeign();
    foreign_ = hb_.AddForeignWindow(where);
  }
  void HideForeign() override {
    if (foreign_) hb_.RemoveForeign(foreign_);
    // 0 stands for no window, which makes a second HideForeign do nothing.
    foreign_ = 0;
  }

 private:
  plat::headless::HeadlessBackend& hb_;
  uint64_t foreign_ = 0;
};

class BackendCasesTest : public HeadlessTest {
 protected:
  // `hb` belongs to the base fixture and is therefore built before the driver that refers to it.
  HeadlessDriver driver{hb};
};

TEST_F(BackendCasesTest, PlacementsAtEveryScale) { cases::RunPlacements(driver); }
TEST_F(BackendCasesTest, InputReachesTheRightZoneAndClicksOnlyAsItShould) {
  cases::RunInput(driver);
}
TEST_F(BackendCasesTest, AnotherProgramsWindowOverThePanelIsCover) { cases::RunCover(driver); }

}  // namespace

// The speech balloon on a desktop at scale 2, where the strip's text is measured in device
// pixels: a text an odd number of device pixels wide still fits the strip, which is whole
// logical pixels, and the strip's silver edges are the same thickness along all of it.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "balloon/balloon.h"
#include "tests/game/game_fixture.h"
#include "tests/shared/forwarding_backend.h"

namespace {

constexpr plat::Color kSilver = 0x00C0C0C0;
constexpr int kScale = 2;

// The headless window, but its text one device pixel wider than the headless metric, which
// is always whole logical pixels: a desktop's font gives any width.
class WiderText final : public plat::NativeWindow {
 public:
  explicit WiderText(std::unique_ptr<plat::NativeWindow> inner) : inner_(std::move(inner)) {}
  void SetGeometry(const plat::PixelGeometry& g) override { inner_->SetGeometry(g); }
  void SetVisible(bool visible) override { inner_->SetVisible(visible); }
  void Raise() override { inner_->Raise(); }
  bool Covered() override { return inner_->Covered(); }
  bool SetOutline(const std::vector<plat::Rect>* o) override { return inner_->SetOutline(o); }
  void Changed(plat::SurfaceChange c, int32_t index) override { inner_->Changed(c, index); }
  int32_t TextWidth(std::string_view utf8) override { return inner_->TextWidth(utf8) + 1; }
  int32_t TextHeight() override { return inner_->TextHeight(); }
  void RunModal() override { inner_->RunModal(); }
  int32_t TrackPopupMenu(const plat::Menu& menu) override { return inner_->TrackPopupMenu(menu); }

 private:
  std::unique_ptr<plat::NativeWindow> inner_;
};

class WiderTextBackend final : public cases::ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  std::unique_ptr<plat::NativeWindow> CreateWindow(const plat::WindowDesign& design,
                                                   const plat::Surface& surface,
                                                   const plat::PixelGeometry& geometry,
                                                   plat::InputSink& sink) override {
    return std::make_unique<WiderText>(inner_.CreateWindow(design, surface, geometry, sink));
  }
};

class ScaledBalloonTest : public GameTest {
 protected:
  ScaledBalloonTest() : GameTest({.scale = kScale}) { plat::InstallBackend(&wider_); }
  // The game's windows are put away by the fixture after this backend has gone.
  void TearDown() override { plat::InstallBackend(&hb); }

  // The rows of one of the strip's columns that show silver, on the rendered desktop.
  static std::set<int> SilverRows(const plat::headless::Image& screen,
                                  const plat::PixelGeometry& strip, int column) {
    std::set<int> rows;
    for (int y = 0; y < strip.height; ++y)
      if (screen.At(strip.x + column, strip.y + y) == kSilver) rows.insert(y);
    return rows;
  }

  WiderTextBackend wider_{hb};
};

TEST_F(ScaledBalloonTest, StripHoldsATextOfOddDeviceWidthWithEvenEdges) {
  // The balloon's texts in the game, each one device pixel more than whole logical pixels:
  // rounded to the nearest logical pixel (halves to even) or down, the strip cuts it.
  for (const char* text : {"GO!", "Ready...", "Congratulations!"}) {
    SCOPED_TRACE(text);
    taro::ShowBalloon(text, 6000, 10590, 1);
    const plat::PixelGeometry strip = hb.State(*taro::frmC)->geometry;
    const int32_t textPx = taro::frmC->Native()->TextWidth(text);
    ASSERT_EQ(textPx % kScale, 1);
    EXPECT_GE(strip.width, textPx);
    EXPECT_LT(strip.width, textPx + kScale);  // no more than the last logical pixel
    EXPECT_EQ(strip.width % kScale, 0);

    // Each edge is one logical pixel thick, the top one on the strip's first rows, and
    // every column shows them so from the strip's left end to its right.
    const plat::headless::Image screen = hb.Render();
    const std::set<int> first = SilverRows(screen, strip, 0);
    ASSERT_EQ(first.size(), size_t(2 * kScale));
    for (int y = 0; y < kScale; ++y) EXPECT_TRUE(first.count(y)) << "row " << y;
    const int bottom = *first.rbegin();
    for (int y = 0; y < kScale; ++y) EXPECT_TRUE(first.count(bottom - y)) << "row " << bottom - y;
    for (int x = 1; x < strip.width; ++x) {
      const std::set<int> rows = SilverRows(screen, strip, x);
      if (rows != first) {
        ADD_FAILURE() << "column " << x << " of " << strip.width << " differs from the first";
        break;
      }
    }
  }
}

}  // namespace

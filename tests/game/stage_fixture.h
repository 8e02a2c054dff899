// Games on the headless backend from the first pass, with a few frames of the virtual
// desktop kept so that a failing test leaves pictures of what it saw.
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "platform/rect_region.h"
#include "shaping/shapes.h"
#include "tests/game/game_fixture.h"

class StageTest : public GameTest {
 protected:
  using GameTest::GameTest;

  void TearDown() override { WriteFramesIfFailed(); }

  // The first pass sets up, the second shows the start panel.
  void ToTitle() {
    Pass();
    Pass();
  }

  int FloorPx() const { return hb.Config().workAreaTopPx + hb.Config().workAreaHeightPx; }
  const plat::PixelGeometry& Px(plat::Window& w) const { return hb.State(w)->geometry; }

  // A press at a pixel of the window's own picture, on the screen.
  void PressAt(plat::Window& w, int col, int row, int16_t button = plat::kLeftButton) {
    hb.InjectPress(Px(w).x + col, Px(w).y + row, button);
  }

  // The outline of a sprite record, as a region of pixels.
  static plat::RectRegion Outline(int shape) {
    const uint8_t* slot = taro::aShapeData[size_t(shape)].data();
    const plat::XForm identity{1, 0, 0, 1, 0, 0};
    return *plat::RectRegion::FromRecord(&identity, taro::RecordBytes(slot), slot);
  }

  // Keeps the desktop as it is now; only the last few are kept.
  void Snap(const std::string& what) {
    if (frames_.size() == kKeptFrames) frames_.erase(frames_.begin());
    frames_.push_back({what, hb.Render()});
  }

 private:
  static constexpr size_t kKeptFrames = 6;
  struct Frame {
    std::string what;
    plat::headless::Image image;
  };

  void WriteFramesIfFailed() {
    if (!HasFailure()) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string base = ::testing::TempDir() + info->test_suite_name() + "." + info->name();
    for (size_t i = 0; i < frames_.size(); ++i) {
      std::string name = frames_[i].what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      const std::string path = base + "." + std::to_string(i) + "." + name + ".png";
      if (frames_[i].image.WritePng(path)) std::printf("frame written: %s\n", path.c_str());
    }
  }

  std::vector<Frame> frames_;
};

// The sprites the stage tests watch, by the names the game gives them.
using taro::aBomb;
using taro::Form1;
using taro::frmPlayer;
using taro::frmPoint;
using taro::frmStart;

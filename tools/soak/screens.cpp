#include "screens.h"

#include <array>
#include <cstdio>

namespace soak {
namespace {

struct Size {
  int32_t width, height;
};
constexpr std::array<Size, 7> kSizes{{
    {1024, 768}, {1280, 1024}, {800, 600}, {640, 480}, {1600, 1200}, {1366, 768}, {1920, 1080}}};
constexpr std::array<float, 4> kScales{15.0f, 12.0f, 12.5f, 20.0f};
constexpr std::array<int32_t, 10> kTaskbars{0, 2, 22, 28, 30, 32, 40, 48, 60, 90};
constexpr std::array<int32_t, 4> kCaptions{18, 19, 22, 26};

void PickSize(Rng& rng, plat::headless::ScreenConfig& c) {
  const Size s = rng.Pick(kSizes);
  c.widthPx = s.width;
  c.heightPx = s.height;
}

void PickTaskbar(Rng& rng, plat::headless::ScreenConfig& c, bool openBands) {
  // Mostly the usual heights, sometimes any up to a quarter of the screen.
  const int32_t bar = rng.Chance(0.7) ? rng.Pick(kTaskbars)
                                      : rng.Between(0, c.heightPx / 4);
  c.workAreaHeightPx = c.heightPx - bar;
  c.captionPx = rng.Pick(kCaptions);
  // The open band: how a taskbar at the top of the screen leaves things, since the floor
  // line is the work area's height, not its bottom.
  c.taskbarTopPx = openBands && rng.Chance(0.3) ? c.workAreaHeightPx + rng.Between(20, 80) : -1;
}

}  // namespace

plat::headless::ScreenConfig PickScreen(Rng& rng, bool openBands) {
  plat::headless::ScreenConfig c;
  PickSize(rng, c);
  c.tppX = c.tppY = rng.Pick(kScales);
  PickTaskbar(rng, c, openBands);
  return c;
}

plat::headless::ScreenConfig Rearrange(Rng& rng, const plat::headless::ScreenConfig& now,
                                       bool openBands) {
  plat::headless::ScreenConfig c = now;
  if (rng.Chance(0.25)) PickSize(rng, c);
  PickTaskbar(rng, c, openBands);
  return c;
}

bool OnTaskbar(const plat::headless::ScreenConfig& c, int32_t x, int32_t y) {
  const int32_t top = c.taskbarTopPx < 0 ? c.workAreaHeightPx : c.taskbarTopPx;
  return x >= 0 && x < c.widthPx && y >= top && y < c.heightPx;
}

std::string Describe(const plat::headless::ScreenConfig& c) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%dx%d px at %g twips/px, work area %d px, caption %d px%s",
                int(c.widthPx), int(c.heightPx), double(c.tppX), int(c.workAreaHeightPx),
                int(c.captionPx), c.taskbarTopPx >= 0 ? ", open band below the floor line" : "");
  return buf;
}

}  // namespace soak

// One table of placements and input cases that every backend must agree on: the headless
// backend in the core tests, Qt on a real X server and Win32 under wine each run it
// through a Driver of their own. What is checked is read back from the platform (the
// window system's geometry, the handlers that ran), not from the front end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"
#include "platform/window.h"

namespace cases {

// A window placed at fractional twips, at a given scale: where the platform shows it.
struct Placement {
  const char* what;
  float tpp;
  plat::Twips left, top, width, height;
  plat::PixelGeometry expected;
};
inline constexpr Placement kPlacements[] = {
    {"whole pixels", 15.0f, 1500, 3000, 480, 480, {100, 200, 32, 32}},
    {"halves go to the even pixel", 15.0f, 22.5f, 37.5f, 292.5f, 337.5f, {2, 2, 20, 22}},
    {"12.5 twips per pixel", 12.5f, 1000, 31.25f, 118.75f, 100, {80, 2, 10, 8}},
    {"12 twips per pixel", 12.0f, 1000, 18, 30, 66, {83, 2, 2, 6}},
    {"20 twips per pixel", 20.0f, 30, 50, 610, 90, {2, 2, 30, 4}},
    {"off the screen", 15.0f, -30000, -30000, 90, 90, {-2000, -2000, 6, 6}},
};

// The input case window: 40 x 20 pixels at 100, 100 (15 twips per pixel), two zones with
// handlers and handlers of its own, clipped to its left 30 pixels; under it a larger
// window with handlers of its own. Zone 1's right edge is its rounded left edge plus its
// rounded width (22 + 6), not its rounded right edge (27).
void Record(std::string event);
template <char W, int Label>
void Down(int16_t button, int16_t, float, float) {
  Record(std::string(1, W) + " down " + std::to_string(Label) + " " + std::to_string(button));
}
template <char W, int Label>
void Click() {
  Record(std::string(1, W) + " click " + std::to_string(Label));
}
inline constexpr plat::LabelDesign kZones[] = {
    {.left = 0, .top = 0, .width = 300, .height = 300, .mouseDown = Down<'A', 0>,
     .click = Click<'A', 0>},
    {.left = 322.5f, .top = 0, .width = 82.5f, .height = 300, .mouseDown = Down<'A', 1>,
     .click = Click<'A', 1>},
};
inline constexpr plat::WindowDesign kUpper{
    .name = "frmCaseA", .left = 1500, .top = 1500, .width = 600, .height = 300,
    .backColor = 0x000000FF, .mouseDown = Down<'A', -1>, .click = Click<'A', -1>,
    .labels = kZones};
inline constexpr plat::Rect kUpperOutline{0, 0, 30, 20};
inline constexpr plat::WindowDesign kLower{
    .name = "frmCaseB", .left = 1350, .top = 1350, .width = 900, .height = 600,
    .backColor = 0x0000FF00, .mouseDown = Down<'B', -1>, .click = Click<'B', -1>};

struct Input {
  const char* what;
  int16_t button;
  int32_t pressX, pressY, releaseX, releaseY;  // screen pixels
  std::vector<std::string> expected;
};
inline const std::vector<Input>& InputCases() {
  static const std::vector<Input> cases = {
      {"left on zone 0", plat::kLeftButton, 105, 110, 105, 110, {"A down 0 1", "A click 0"}},
      {"right on zone 0", plat::kRightButton, 105, 110, 105, 110, {"A down 0 2"}},
      {"middle on zone 0", plat::kMiddleButton, 105, 110, 105, 110, {"A down 0 4"}},
      {"left on zone 1's rounded right edge", plat::kLeftButton, 127, 110, 127, 110,
       {"A down 1 1", "A click 1"}},
      {"left between the zones", plat::kLeftButton, 121, 110, 121, 110,
       {"A down -1 1", "A click -1"}},
      {"press on zone 0, release on zone 1", plat::kLeftButton, 105, 110, 125, 110,
       {"A down 0 1"}},
      {"press on the upper window, release on the lower", plat::kLeftButton, 105, 110, 95, 95,
       {"A down 0 1"}},
      {"a cut-away pixel reaches the window beneath", plat::kLeftButton, 135, 110, 135, 110,
       {"B down -1 1", "B click -1"}},
      {"outside both windows", plat::kLeftButton, 300, 300, 300, 300, {}},
  };
  return cases;
}

// What a backend's test gives the table.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual void SetTwipsPerPixel(float tpp) = 0;  // before windows are made
  virtual plat::PixelGeometry PlatformGeometry(plat::Window& w) = 0;  // as the window system has it
  virtual void Press(int32_t x, int32_t y, int16_t button) = 0;
  virtual void Release(int32_t x, int32_t y, int16_t button) = 0;
  virtual void Settle() = 0;  // until what was sent has been delivered
  // Another program's ordinary window at `where` (screen pixels), shown, or moved there,
  // above every window; Hide takes it away.
  virtual void ShowForeign(const plat::PixelGeometry& where) = 0;
  virtual void HideForeign() = 0;
};

std::vector<std::string>& Log();
inline void Record(std::string event) { Log().push_back(std::move(event)); }
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline void RunPlacements(Driver& d) {
  for (const Placement& c : kPlacements) {
    SCOPED_TRACE(c.what);
    d.SetTwipsPerPixel(c.tpp);
    static constexpr plat::WindowDesign kPlain{.name = "frmCasePlain", .width = 90, .height = 90};
    plat::Form<> form(kPlain);
    form->Move(c.left, c.top);
    form->SetWidth(c.width);
    form->SetHeight(c.height);
    form->SetVisible(true);
    d.Settle();
    EXPECT_EQ(d.PlatformGeometry(*form), c.expected);
    form.Unload();
  }
  d.SetTwipsPerPixel(15.0f);
}

inline void RunInput(Driver& d) {
  d.SetTwipsPerPixel(15.0f);
  plat::Form<> lower(kLower), upper(kUpper);
  lower->Show();
  upper->Show();
  const std::vector<plat::Rect> outline = {kUpperOutline};
  ASSERT_TRUE(upper->ApplyOutline(outline));
  d.Settle();
  for (const Input& c : InputCases()) {
    SCOPED_TRACE(c.what);
    Log().clear();
    d.Press(c.pressX, c.pressY, c.button);
    d.Settle();
    d.Release(c.releaseX, c.releaseY, c.button);
    d.Settle();
    EXPECT_EQ(Log(), c.expected);
  }
}

// The panel at 100, 100, 40 x 20 pixels: another program's window over it is reported as
// cover until the next Show raises the panel. (Of one elsewhere on the screen a backend
// may say either: a raise over it changes nothing that is seen.)
inline void RunCover(Driver& d) {
  d.SetTwipsPerPixel(15.0f);
  static constexpr plat::WindowDesign kPanel{.name = "frmCasePanel", .left = 1500, .top = 1500,
                                             .width = 600, .height = 300, .backColor = 0x00FF00FF};
  plat::Form<> panel(kPanel);
  panel->Show();
  d.Settle();
  auto covered = [&] {
    for (int i = 0; i < 20; ++i) {
      if (panel->Native()->Covered()) return true;
      d.Settle();
    }
    return false;
  };
  EXPECT_FALSE(panel->Native()->Covered()) << "nothing lies over it";
  d.ShowForeign({110, 90, 200, 150});
  EXPECT_TRUE(covered()) << "a window over it";
  panel->Show();
  d.Settle();
  EXPECT_FALSE(panel->Native()->Covered()) << "raised over the window again";
  d.HideForeign();
}

}  // namespace cases

namespace plat {
inline void PrintTo(const PixelGeometry& g, std::ostream* os) {
  *os << g.x << "," << g.y << " " << g.width << "x" << g.height;
}
}  // namespace plat

// The desktops the soak plays on: screen sizes, pixel scales and taskbar heights.
#pragma once

#include <string>

#include "platform/headless/headless.h"
#include "rng.h"

namespace soak {

// A whole new desktop: size, scale, taskbar. The scale only changes from one run to the
// next, since the game takes it once at power-on, as a program does at its start.
// With `openBands`, some desktops leave open desktop between the floor line and the
// taskbar, as a taskbar at the top of the screen does.
plat::headless::ScreenConfig PickScreen(Rng& rng, bool openBands);
// Between games of a run: another taskbar height and, now and then, another screen size.
plat::headless::ScreenConfig Rearrange(Rng& rng, const plat::headless::ScreenConfig& now,
                                       bool openBands);

// Whether the taskbar covers this pixel of the screen: it lies above every sprite and
// takes a press there itself.
bool OnTaskbar(const plat::headless::ScreenConfig& c, int32_t x, int32_t y);

std::string Describe(const plat::headless::ScreenConfig& c);

}  // namespace soak

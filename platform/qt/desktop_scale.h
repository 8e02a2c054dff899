// The desktop's scale, as the desktop sets it: the toolkit's own variables, the DPI it
// publishes (the X resources' or its settings manager's, as published_dpi.h picks) and
// GDK_SCALE. The toolkit's scaling stays off, since its factor may
// be fractional and its logical pixels would then fall between device pixels; the window
// layer maps each logical pixel to k x k device pixels instead.
#pragma once

#include <cstdint>
#include <string>

namespace plat::qt {

struct ScaleSources {
  std::string qtScaleFactor;         // QT_SCALE_FACTOR: a factor for every screen
  std::string qtScreenScaleFactors;  // QT_SCREEN_SCALE_FACTORS: "2", "1;2" or "name=2;..."
  std::string gdkScale;              // GDK_SCALE: a whole factor
  double xftDpi = 0;                 // the published DPI, 0 when unset
};

// The desktop's scale for the screen of this name and index (fractional: 1.5 at 144 dpi).
// A factor for the screen replaces the one its DPI gives, as the toolkit has it, so a
// desktop that sets both (Xft.dpi 192 and a screen factor of 2) scales by 2, not 4.
double DesktopScale(const ScaleSources& s, const std::string& screenName, int screenIndex);
// The nearest whole number, at least 1.
int32_t WholeScale(double scale);

// Reads the toolkit's scale variables and removes them from the environment, so that the
// toolkit, made afterwards, scales nothing on its own. Called once, before it is made.
void TakeScaleVariables();
// What TakeScaleVariables found, with this Xft.dpi.
ScaleSources TakenScaleSources(double xftDpi);

}  // namespace plat::qt

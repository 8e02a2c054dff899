/*
 * Works out the desktop's scale from environment variables and the Xft.dpi it is given.
 * TakeScaleVariables has to run first, since it fills g_taken, which TakenScaleSources copies into
 * the input for DesktopScale. WholeScale turns a fractional scale into a usable block size.
 */
#include "platform/qt/desktop_scale.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace plat::qt {
namespace {

// A positive number, or 0.
double Factor(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // `end` stays at the start when nothing parses; trailing text is ignored, so "2x" gives 2.
  return end != text.c_str() && std::isfinite(v) && v > 0 ? v : 0;
}

// The screen's entry of a list such as "2", "1;2" or "HDMI-1=2;DP-1=1"; 0 when none fits.
double ScreenFactor(const std::string& list, const std::string& name, int index) {
  std::stringstream in(list);
  std::string entry;
  for (int i = 0; std::getline(in, entry, ';'); ++i) {
    const size_t eq = entry.find('=');
    // An entry without '=' matches by position, one with it by name; the first match ends the
    // search.
    if (eq == std::string::npos ? i == index : entry.substr(0, eq) == name)
      return Factor(eq == std::string::npos ? entry : entry.substr(eq + 1));
  }
  return 0;
}

ScaleSources g_taken;

std::string Take(const char* name, bool remove) {
  const char* v = std::getenv(name);
  // Copied before unsetenv, which may invalidate getenv's pointer.
  std::string value = v ? v : "";
  if (remove) unsetenv(name);
  return value;
}

}  // namespace

double DesktopScale(const ScaleSources& s, const std::string& screenName, int screenIndex) {
  double screen = ScreenFactor(s.qtScreenScaleFactors, screenName, screenIndex);
  if (screen == 0) {
    screen = s.xftDpi > 0 ? s.xftDpi / 96.0 : 1.0;
    // At 144 dpi, GDK_SCALE 2 raises 1.5 to 2.
    screen = std::max(screen, std::floor(Factor(s.gdkScale)));
  }
  const double global = Factor(s.qtScaleFactor);
  return screen * (global > 0 ? global : 1.0);
}

int32_t WholeScale(double scale) {
  const long k = std::lround(scale);
  return k < 1 ? 1 : int32_t(k);
}

void TakeScaleVariables() {
  g_taken.qtScaleFactor = Take("QT_SCALE_FACTOR", true);
  g_taken.qtScreenScaleFactors = Take("QT_SCREEN_SCALE_FACTORS", true);
  g_taken.gdkScale = Take("GDK_SCALE", false);
}

ScaleSources TakenScaleSources(double xftDpi) {
  ScaleSources s = g_taken;
  s.xftDpi = xftDpi;
  return s;
}

}  // namespace plat::qt

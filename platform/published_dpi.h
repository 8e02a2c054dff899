// Which of the places a desktop publishes its DPI in counts, when it publishes it in more
// than one: the rule for every backend that reads them; a backend reports what it read.
#pragma once

#include <cstdint>
#include <optional>

namespace plat {

struct PublishedDpi {
  std::optional<double> resources{};  // Xft.dpi of the X resource database
  std::optional<double> settings{};   // the settings manager's Xft/DPI, in dots per inch
  int32_t windowScale = 0;          // the settings manager's window scaling factor; 0: none
  bool resourcesNewer = false;      // the resources changed after the settings did
};

// The DPI the desktop asks for, none where it publishes none.
// Both DPIs set and different: the one changed last wins, since a user who just changed
// either has said what they want, and a settings manager writes both when it changes
// (so they differ only until it does, or when another program merged resources). At
// start, with no change seen yet, the settings manager's: it is the live service, where
// the resources may be what the session loaded at login.
// The window scaling factor is a floor, never a multiplier: a desktop scaled by 2 publishes
// both a factor of 2 and twice the DPI (GNOME), or a factor of 2 alone.
std::optional<double> DesktopDpi(const PublishedDpi& p);

}  // namespace plat

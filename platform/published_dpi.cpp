// The rule of which published DPI counts.
#include "platform/published_dpi.h"

#include <algorithm>

namespace plat {

std::optional<double> DesktopDpi(const PublishedDpi& p) {
  std::optional<double> dpi = p.settings && p.resources ? (p.resourcesNewer ? p.resources : p.settings)
                                                        : (p.settings ? p.settings : p.resources);
  if (p.windowScale > 1) dpi = std::max(dpi.value_or(96.0), 96.0 * p.windowScale);
  return dpi;
}

}  // namespace plat

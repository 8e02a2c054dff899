// Which published DPI counts: the one changed last of two that differ, the settings
// manager's at start, and a window scaling factor as a floor that never doubles a DPI
// already scaled by it.
#include <gtest/gtest.h>

#include "platform/published_dpi.h"

namespace {

using plat::DesktopDpi;
using plat::PublishedDpi;

TEST(PublishedDpi, TheLastChangedOfTwoWinsAndAWindowFactorIsAFloor) {
  struct Case {
    const char* what;
    PublishedDpi published;
    std::optional<double> dpi;
  } cases[] = {
      {"nothing published", {}, std::nullopt},
      {"the resources alone", {.resources = 192}, 192},
      {"the settings alone", {.settings = 144}, 144},
      {"both, the settings changed last (or none yet)", {.resources = 192, .settings = 96}, 96},
      {"both, the resources changed last", {.resources = 192, .settings = 96, .resourcesNewer = true}, 192},
      {"a factor of 2 with twice the DPI", {.settings = 192, .windowScale = 2}, 192},
      {"a factor of 2 at 96 dpi", {.resources = 96, .settings = 96, .windowScale = 2}, 192},
      {"a factor of 2 alone", {.windowScale = 2}, 192},
      {"a factor of 2 under a larger DPI", {.settings = 288, .windowScale = 2}, 288},
      {"a factor of 1", {.settings = 120, .windowScale = 1}, 120},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopDpi(c.published), c.dpi) << c.what;
}

}  // namespace

// Making a test window appear: its native window made, placed in whole pixels, shown and
// given time to be mapped, as most desktop tests begin.
#pragma once

#include "platform/window.h"
#include "tests/qt/desktop.h"

namespace desk {

inline void ShowAt(plat::Window& w, int x, int y, int width, int height, int settleMs = 200) {
  w.CreateNative();
  Place(w, x, y, width, height);
  w.Show();
  PumpFor(settleMs);
}

}  // namespace desk

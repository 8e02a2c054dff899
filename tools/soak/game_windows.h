// The fixed set of the game's windows: every window class with the number of windows it
// may have at once. Nothing else may ever be alive on the desktop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace soak {

struct GameWindow {
  std::string label;                    // e.g. "frmBomb(2)"
  std::function<plat::Window*()> peek;  // the loaded window, or null; never loads
};

const std::vector<GameWindow>& GameWindows();

}  // namespace soak

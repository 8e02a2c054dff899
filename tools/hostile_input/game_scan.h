// Every copy of the game the X server shows: the processes owning windows of the game's
// class, and the start panels among their windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/xcb/connection.h"

namespace hostile {

struct GameScan {
  std::vector<uint32_t> pids;  // distinct, of any window of the class, mapped or not
  int panels = 0;              // mapped windows of the start panel's size
  std::string Text() const;
};

GameScan ScanGames(xh::Connection& x, const std::string& instance);

}  // namespace hostile

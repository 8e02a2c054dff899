// The soak: many runs of the game in one process on the headless backend, each from power-on
// to its exit, with the simulated user at the mouse and every invariant checked as it goes.
#pragma once

#include <cstdint>

namespace soak {

struct Options {
  static constexpr uint64_t kDefaultSeed = 24301;
  uint64_t games = 10000;  // at least this many are played
  uint64_t seed = kDefaultSeed;
  bool stats = false;      // a second line with what the user did
  bool openBands = false;  // some desktops leave open desktop below the floor line
};

// Plays until `games` games are done; prints the summary. 0 when every check held; on a
// violation or a crash it prints what broke with the seed and the pass, and exits non-zero.
int RunSoak(const Options& options);

}  // namespace soak

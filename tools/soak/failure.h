// How the soak reports a broken invariant: where it was (seed, run, pass), what broke,
// and the last few things the simulated user and the runner did before it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace soak {

struct Where {
  uint64_t seed = 0;
  uint64_t run = 0;      // 1-based
  uint64_t pass = 0;     // passes run so far over all runs; the one running counts
  uint64_t runPass = 0;  // the same within the current run
  std::string desktop;   // the screen the game is on now
};
extern Where g_where;

struct Violation {
  std::string what;
};

[[noreturn]] void Fail(std::string what);

// Remembers one line of the trail; only the last few are kept.
void Trail(std::string line);
void PrintFailure(std::FILE* out, std::string_view what);

// Prints the seed and the pass on a crash signal before the process dies of it.
void InstallCrashReport();

}  // namespace soak

// soak [--games N] [--seed S] [--open-bands] [--stats]: plays N games (default 10000) on
// the headless backend with a simulated user, checking the game's invariants all along.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soak.h"

namespace {

// Writes out only on success, so the caller's default survives a bad value. A missing or empty
// value is refused, and "10x" fails because parsing stops at the x.
bool ParseCount(const char* text, uint64_t& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  // strtoull accepts a minus sign and wraps the result, turning "-1" into the largest 64-bit
  // value, hence the test of the first character.
  if (*end != '\0' || text[0] == '-') return false;
  out = v;
  return true;
}

int Usage(std::FILE* out, int code) {
  std::fprintf(out,
               "usage: soak [--games N] [--seed S] [--open-bands] [--stats]\n"
               "  --games N  play at least N games (default 10000)\n"
               "  --seed S   seed of the simulated user and the desktops (default %llu)\n"
               "  --open-bands  let some desktops leave open desktop between the floor\n"
               "             line and the taskbar, as a taskbar at the top of the screen does\n"
               "  --stats    also print what the simulated user did\n",
               (unsigned long long)soak::Options::kDefaultSeed);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  soak::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // A missing or bad number makes the condition false, and the option falls through to the last
    // branch, which names the option rather than its value. The value is skipped only once it has
    // been parsed.
    if (arg == "--games" && ParseCount(value, options.games)) {
      ++i;
    } else if (arg == "--seed" && ParseCount(value, options.seed)) {
      ++i;
    } else if (arg == "--open-bands") {
      options.openBands = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--help" || arg == "-h") {
      return Usage(stdout, 0);
    } else {
      std::fprintf(stderr, "soak: bad argument \"%s\"\n", arg.c_str());
      return Usage(stderr, 2);
    }
  }
  return soak::RunSoak(options);
}

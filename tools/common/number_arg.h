// A tool's numeric command-line arguments, for every backend's tools.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tools {

// A whole number from the command line, or `fallback` when it is absent; exits on junk.
inline long NumberArg(const char* tool, const char* text, long fallback, long min, long max) {
  if (text == nullptr) return fallback;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < min || v > max) {
    std::fprintf(stderr, "%s: expected a whole number from %ld to %ld, got \"%s\"\n", tool, min,
                 max, text);
    std::exit(2);
  }
  return v;
}

}  // namespace tools

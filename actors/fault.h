// A broken invariant of the program itself, not of its input: stop at once.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace taro {

[[noreturn]] inline void ProgrammingError(const char* what) {
  std::fprintf(stderr, "programming error: %s\n", what);
  std::abort();
}

}  // namespace taro

// A broken invariant of the program itself, not of its input or of the window system: say
// what broke and stop at once, where a debugger or a core dump still shows the place. What
// the window system may refuse (a region it cannot make) has its message box instead.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace plat {

[[noreturn]] inline void ProgrammingError(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

inline void ProgrammingError(const char* format, ...) {
  std::fputs("programming error: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace plat

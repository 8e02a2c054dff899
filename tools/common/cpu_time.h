// CPU time consumed so far, for the measuring tools: the whole process's by default, or the
// calling thread's with CLOCK_THREAD_CPUTIME_ID.
#pragma once

#include <time.h>

namespace tools {

inline double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace tools

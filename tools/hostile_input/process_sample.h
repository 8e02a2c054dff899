// What a process holds, read from /proc: its resident memory and its open descriptors.
#pragma once

#include <sys/types.h>

#include <optional>

namespace hostile {

struct ProcessSample {
  long ms = 0;      // when it was taken (desktop_checks::NowMs)
  long rssKb = 0;   // VmRSS
  int fds = 0;      // entries of /proc/PID/fd
};

// nullopt once the process is gone.
std::optional<ProcessSample> SampleProcess(pid_t pid);

}  // namespace hostile

// A watched process's run state, from /proc: stopped, ended, and stopping it for a look.
#pragma once

#include <sys/types.h>

namespace probe {

// Whether every thread of the process has stopped (or it is gone).
bool Stopped(pid_t pid);
// Whether the process is gone or a zombie.
bool Ended(pid_t pid);
// Stops the process and waits until it stands still.
void StopAndSettle(pid_t pid);

}  // namespace probe

// One game per desktop: a copy started while another plays on the same desktop leaves at
// once, before it makes a window, so two start panels never stand on the same spot. The
// claim is the platform's own (a selection on the X display, a named mutex on Windows),
// held for the life of the process, so one that crashed leaves nothing behind.
#pragma once

#include <cstdio>

namespace plat {

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // Claims the desktop for this process until it ends; false when another copy holds it.
  // A platform that cannot tell (no display to claim on) says true and lets the start
  // report its own failure.
  virtual bool Acquire() = 0;
  // After a refused Acquire: asks the copy that holds the desktop to bring its windows
  // forward, through the platform's own messages, and nothing more. Best effort: a holder
  // that is gone or deaf is not waited for.
  virtual void CallHolderForward() {}
};

// The rule: true when this copy goes on. Otherwise calls the holder's windows forward,
// writes one line naming `program` to `err` (none: nothing is shown) and returns false;
// the caller then ends with status 0.
bool FirstCopy(InstanceLock& lock, const char* program, std::FILE* err);

}  // namespace plat

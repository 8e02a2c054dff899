/*
 * Claims the desktop or, when refused, signals the holder before reporting to `err`, and returns
 * which happened.
 */
#include "platform/instance_lock.h"

namespace plat {

bool FirstCopy(InstanceLock& lock, const char* program, std::FILE* err) {
  if (lock.Acquire()) return true;
  lock.CallHolderForward();
  if (err != nullptr) {
    std::fprintf(err, "%s: already running on this desktop\n", program);
    std::fflush(err);
  }
  return false;
}

}  // namespace plat

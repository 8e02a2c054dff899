// The desktop claim on Windows: a named mutex of the login session (Local\), which the
// system closes when the process that made it ends, however it ends.
#pragma once

#include <string>

#include "platform/instance_lock.h"

namespace plat::win32 {

class Win32InstanceLock : public InstanceLock {
 public:
  // `program` names the mutex.
  explicit Win32InstanceLock(const char* program) : program_(program) {}
  bool Acquire() override;

 private:
  std::string program_;
  void* mutex_ = nullptr;  // kept open until the process ends
};

}  // namespace plat::win32

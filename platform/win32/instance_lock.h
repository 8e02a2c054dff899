// The desktop claim on Windows: a named mutex of the login session (Local\), which the
// system closes when the process that made it ends, however it ends. A later copy, refused,
// posts a registered message of the program's to a window of the program's class, and
// the holder brings its windows forward.
#pragma once

#include <string>

#include "platform/instance_lock.h"

namespace plat::win32 {

// The class of the program's windows, by which a later copy finds the holder's.
inline constexpr const wchar_t* kWindowClass = L"TaroWindow";
// The registered message that asks the holder's windows forward; 0 when the system has
// none to give.
unsigned ForwardMessage();

class Win32InstanceLock : public InstanceLock {
 public:
  // `program` names the mutex.
  explicit Win32InstanceLock(const char* program) : program_(program) {}
  bool Acquire() override;
  void CallHolderForward() override;

 private:
  std::string program_;
  void* mutex_ = nullptr;  // kept open until the process ends
};

}  // namespace plat::win32

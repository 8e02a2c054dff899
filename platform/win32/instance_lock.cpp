#include "platform/win32/instance_lock.h"

// After the window layer's headers (see win.h).
#include "platform/win32/win.h"

namespace plat::win32 {

bool Win32InstanceLock::Acquire() {
  std::wstring name = L"Local\\";
  for (char ch : program_) name += wchar_t(static_cast<unsigned char>(ch));
  name += L".one-per-session";
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD error = ::GetLastError();
  if (mutex == nullptr) return error != ERROR_ACCESS_DENIED;  // denied: another user's copy holds it
  if (error == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return false;
  }
  mutex_ = mutex;
  return true;
}

}  // namespace plat::win32

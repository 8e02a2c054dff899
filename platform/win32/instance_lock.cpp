#include "platform/win32/instance_lock.h"

// After the window layer's headers (see win.h).
#include "platform/win32/win.h"

namespace plat::win32 {

unsigned ForwardMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"TaroWindow.come-forward");
  return message;
}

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

namespace plat::win32 {

// A window of the program's class in this session's desktop; a program that borrowed the
// class name does not know the message and drops it. Posted, never sent: nothing waits
// on the holder.
void Win32InstanceLock::CallHolderForward() {
  const UINT message = ForwardMessage();
  if (message == 0) return;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, kWindowClass, nullptr); w != nullptr;
       w = ::FindWindowExW(nullptr, w, kWindowClass, nullptr))
    if (::PostMessageW(w, message, 0, 0)) return;
}

}  // namespace plat::win32

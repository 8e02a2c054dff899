// Another program's window for the Win32 tests: Notepad, started for the test, placed and
// raised from here, ended with it.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "tests/win32/backend_fixture.h"

namespace win32test {

class ForeignWindow {
 public:
  ForeignWindow() {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNOACTIVATE;
    wchar_t command[] = L"notepad.exe";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_))
      return;
    WaitForInputIdle(pi_.hProcess, 5000);
    PumpUntil([this] { return (hwnd_ = Find(pi_.dwProcessId)) != nullptr; }, 5000);
  }
  ~ForeignWindow() {
    if (!pi_.hProcess) return;
    TerminateProcess(pi_.hProcess, 0);
    WaitForSingleObject(pi_.hProcess, 5000);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }
  // At `g`, above every ordinary window, as a user who moves it there and clicks on it.
  void PlaceOnTop(const plat::PixelGeometry& g) const {
    SetWindowPos(hwnd_, HWND_TOP, g.x, g.y, g.width, g.height, SWP_SHOWWINDOW);
  }

 private:
  struct Search {
    DWORD pid;
    HWND found;
  };
  static HWND Find(DWORD pid) {
    Search s{pid, nullptr};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          auto* s = reinterpret_cast<Search*>(lp);
          DWORD owner = 0;
          GetWindowThreadProcessId(w, &owner);
          if (owner != s->pid || !IsWindowVisible(w) || GetWindow(w, GW_OWNER)) return TRUE;
          s->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
  }

  PROCESS_INFORMATION pi_{};
  HWND hwnd_ = nullptr;
};

}  // namespace win32test

// A Windows-side probe of a desktop with its taskbar (wine's shell desktop), for the
// Windows tests: the work area, a program's windows and which of them a taskbar shows a
// button for, another program's main window, what lies on top at a pixel, and the user's
// steps (a key, a polite close of a window; clicks are the X server's, by xdotool).
//
//   shell_probe workarea                      left top right bottom
//   shell_probe taskbar                       left top right bottom of the taskbar's window
//   shell_probe buttons                       how many buttons the taskbar shows, its own
//                                             (Start) included
//   shell_probe pid NAME [SECONDS]            the Windows pid of the running NAME.exe
//   shell_probe windows PID                   visible top-level windows of PID, top first:
//                                             hwnd x y w h owner exstyle taskbar(0/1) class
//   shell_probe find PID W H [SECONDS]        x y of PID's visible W x H window
//   shell_probe top X Y                       pid of the top-level window at the pixel
//   shell_probe main PID [SECONDS]            x y w h of PID's main window, once shown
//   shell_probe close-window HWND             WM_CLOSE to that window
//   shell_probe key VK                        a key pressed and released
#include <windows.h>
// After <windows.h>.
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

DWORD PidOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

// Whether a taskbar may give the window a button: one that asks for it, or one with no
// owner. Windows leaves out an unowned tool window too; wine's taskbar does not.
bool TaskbarButton(HWND w) {
  if (!IsWindowVisible(w)) return false;
  return (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_APPWINDOW) || !GetWindow(w, GW_OWNER);
}

std::vector<HWND> TopLevels() {
  std::vector<HWND> all;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) all.push_back(w);
  return all;
}

HWND MainWindowOf(DWORD pid) {
  for (HWND w : TopLevels())
    if (PidOf(w) == pid && IsWindowVisible(w) && !GetWindow(w, GW_OWNER)) return w;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* cmd = argv[1];
  if (!std::strcmp(cmd, "workarea")) {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  if (!std::strcmp(cmd, "taskbar")) {
    HWND bar = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT r{};
    if (!bar || !IsWindowVisible(bar) || !GetWindowRect(bar, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  if (!std::strcmp(cmd, "buttons")) {
    HWND bar = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!bar) return 1;
    int n = 0;
    for (HWND c = GetWindow(bar, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      wchar_t cls[16] = {};
      GetClassNameW(c, cls, 16);
      RECT r{};
      GetWindowRect(c, &r);
      if (IsWindowVisible(c) && !_wcsicmp(cls, L"Button") && r.right > r.left) ++n;
    }
    std::printf("%d\n", n);
    return 0;
  }
  if (!std::strcmp(cmd, "pid") && argc > 2) {
    const int tenths = (argc > 3 ? std::atoi(argv[3]) : 20) * 10;
    for (int i = 0;; ++i) {  // one look at least
      HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
      PROCESSENTRY32 e{};
      e.dwSize = sizeof(e);
      for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e)) {
        if (!_stricmp(e.szExeFile, argv[2])) {
          std::printf("%lu\n", (unsigned long)e.th32ProcessID);
          CloseHandle(snap);
          return 0;
        }
      }
      CloseHandle(snap);
      if (i >= tenths) break;
      Sleep(100);
    }
    return 1;
  }
  if (!std::strcmp(cmd, "windows") && argc > 2) {
    const DWORD pid = DWORD(std::atol(argv[2]));
    for (HWND w : TopLevels()) {
      if (PidOf(w) != pid || !IsWindowVisible(w)) continue;
      RECT r{};
      GetWindowRect(w, &r);
      wchar_t cls[64] = {};
      GetClassNameW(w, cls, 64);
      std::printf("%p %ld %ld %ld %ld %p %lx %d %ls\n", (void*)w, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, (void*)GetWindow(w, GW_OWNER),
                  (unsigned long)GetWindowLongPtrW(w, GWL_EXSTYLE), TaskbarButton(w) ? 1 : 0, cls);
    }
    return 0;
  }
  if (!std::strcmp(cmd, "find") && argc > 4) {
    const DWORD pid = DWORD(std::atol(argv[2]));
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const int tenths = (argc > 5 ? std::atoi(argv[5]) : 20) * 10;
    for (int i = 0;; ++i) {  // one look at least
      for (HWND w : TopLevels()) {
        RECT r{};
        if (PidOf(w) != pid || !IsWindowVisible(w) || !GetWindowRect(w, &r)) continue;
        if (r.right - r.left == width && r.bottom - r.top == height) {
          std::printf("%ld %ld\n", r.left, r.top);
          return 0;
        }
      }
      if (i >= tenths) break;
      Sleep(100);
    }
    return 1;
  }
  if (!std::strcmp(cmd, "top") && argc > 3) {
    const POINT p{std::atol(argv[2]), std::atol(argv[3])};
    HWND w = WindowFromPoint(p);
    std::printf("%lu\n", w ? (unsigned long)PidOf(GetAncestor(w, GA_ROOT)) : 0ul);
    return 0;
  }
  if (!std::strcmp(cmd, "key") && argc > 2) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = WORD(std::strtol(argv[2], nullptr, 0));
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    return 0;
  }
  if (!std::strcmp(cmd, "main") && argc > 2) {
    const DWORD pid = DWORD(std::atol(argv[2]));
    const int tenths = (argc > 3 ? std::atoi(argv[3]) : 20) * 10;
    for (int i = 0;; ++i) {  // one look at least
      RECT r{};
      if (HWND w = MainWindowOf(pid); w && GetWindowRect(w, &r)) {
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
      }
      if (i >= tenths) break;
      Sleep(100);
    }
    return 1;
  }
  if (!std::strcmp(cmd, "close-window") && argc > 2) {
    HWND w = reinterpret_cast<HWND>(std::strtoull(argv[2], nullptr, 16));
    return PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
  }
  return 2;
}

// The backend's lifetime, the clock, the message box, the end of the process and the
// making of windows.
#include "platform/win32/instance_lock.h"
#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

Win32Backend::Win32Backend() : state_(std::make_unique<BackendState>()) {
  BackendState& s = *state_;
  s.instance = GetModuleHandleW(nullptr);
  const int32_t dpi = MonitorDpi(nullptr);
  s.SetDpi(dpi, dpi);  // the game's text at the device resolution, k times 96 dpi
  s.pictureDc = CreateCompatibleDC(nullptr);
  // wine's ntdll names itself; there the X server redraws what a moved window uncovers.
  // Elsewhere the desktop compositor does, while it runs (it always does from Windows 8).
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"))
    s.underWine = GetProcAddress(ntdll, "wine_get_version") != nullptr;
  if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll")) {
    s.compositionEnabled = reinterpret_cast<BackendState::CompositionQuery>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
    s.windowAttribute = reinterpret_cast<BackendState::AttributeQuery>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")));
  }

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = WindowProc;  // no CS_DBLCLKS: a second quick press is a press again
  wc.hInstance = s.instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kWindowClass;
  s.windowClass = RegisterClassExW(&wc);
  s.owner = CreateWindowExW(WS_EX_TOOLWINDOW, MAKEINTATOM(s.windowClass), L"", WS_POPUP, 0, 0, 0,
                            0, nullptr, nullptr, s.instance, nullptr);
  s.WatchStacking();
}

Win32Backend::~Win32Backend() {
  BackendState& s = *state_;
  s.StopWatchingStacking();
  if (s.owner) ::DestroyWindow(s.owner);
  if (s.pictureDc) DeleteDC(s.pictureDc);
  if (s.windowClass) UnregisterClassW(MAKEINTATOM(s.windowClass), s.instance);
}

uint32_t Win32Backend::TickCount() { return ::GetTickCount(); }
void Win32Backend::Sleep(uint32_t ms) {
  // The pause is the pass's own time: what the pass changed is painted at its start, and
  // the pause still ends `ms` after the call. The paint is timed on the performance
  // counter, since the tick count moves in steps of up to 16 ms on Windows.
  if (!state_->dirty.empty()) {
    LARGE_INTEGER freq, start, end;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    state_->PaintDirty();
    QueryPerformanceCounter(&end);
    const uint64_t spent = uint64_t(end.QuadPart - start.QuadPart) * 1000 / uint64_t(freq.QuadPart);
    ms = spent < ms ? ms - uint32_t(spent) : 0;
    if (ms > 0) ::Sleep(ms);
  } else {
    ::Sleep(ms);
  }
  state_->screen.reset();  // the screen may have changed meanwhile
}

void Win32Backend::MessageBox(std::string_view text, std::string_view caption) {
  // Task-modal: the program's windows take no input while the box is up, so no handler
  // runs between a failure and the end it announces.
  MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_TASKMODAL);
}

void Win32Backend::EndProcess(int code) { ExitProcess(UINT(code)); }

std::unique_ptr<NativeWindow> Win32Backend::CreateWindow(const WindowDesign& design,
                                                         const Surface& surface,
                                                         const PixelGeometry& geometry,
                                                         InputSink& sink) {
  auto window = std::make_unique<Win32Window>(*state_, design, surface, sink);
  if (!window->Create(geometry)) return nullptr;
  return window;
}

}  // namespace plat::win32

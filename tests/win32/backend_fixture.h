// One Win32 backend for the whole test program, and the means to drive real windows:
// input through the system's input queue, pixels read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace win32test {

inline plat::win32::Win32Backend& Backend() {
  static plat::win32::Win32Backend backend;
  return backend;
}

using plat::win32::HwndOf;

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::InstallBackend(&Backend()); }
};

// The window system delivers input and paints asynchronously: pump until `done` holds,
// for a second (or `ms`) at most. Returns whether it held.
template <class Done>
bool PumpUntil(Done done, DWORD ms = 1000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    Backend().Pump();
    ::Sleep(5);
  }
  return true;
}

// Lets pending input and paints arrive.
inline void Settle() {
  for (int i = 0; i < 10; ++i) {
    Backend().Pump();
    ::Sleep(5);
  }
}

inline void MouseTo(int32_t x, int32_t y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx =
      LONG((x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy =
      LONG((y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(in));
  // Under wine input goes round through its server and the X server; on a loaded machine
  // that may take longer than one Settle.
  PumpUntil([&] {
    POINT at{};
    return GetCursorPos(&at) && at.x == x && at.y == y;
  });
  Settle();
}

// A mouse button event at the pointer: MOUSEEVENTF_LEFTDOWN and the like.
inline void MouseButton(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof(in));
  const int vk = flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP)     ? VK_LBUTTON
                 : flags & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP) ? VK_RBUTTON
                                                                         : VK_MBUTTON;
  const bool down = flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_MIDDLEDOWN);
  PumpUntil([&] { return ((GetAsyncKeyState(vk) & 0x8000) != 0) == down; });
  Settle();
}

inline void Key(WORD vk, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof(in));
}

// What a window shows at a pixel of its client area.
inline COLORREF WindowPixel(HWND hwnd, int32_t x, int32_t y) {
  HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

// Paints the window again from its surface, as after being covered and uncovered.
inline void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

}  // namespace win32test

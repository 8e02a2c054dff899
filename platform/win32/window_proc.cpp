// The window procedure: painting, the cursor, the pop-up menu's items, and the raw mouse,
// button and close events that it reports to the front end, and the end of the session.
// A report may destroy the window (its handler unloads it), so nothing of the window is
// touched after one.
#include "platform/win32/instance_lock.h"
#include "platform/win32/internal.h"
#include "platform/win32/popup_menu.h"

// After <windows.h>, which internal.h brings.
#include <windowsx.h>

namespace plat::win32 {
namespace {

POINT ClientPoint(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

int16_t ShiftState(WPARAM wp) {
  return int16_t(((wp & MK_SHIFT) ? 1 : 0) | ((wp & MK_CONTROL) ? 2 : 0) |
                 (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

int16_t ButtonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return kRightButton;
    default:
      return kMiddleButton;
  }
}

}  // namespace

LRESULT Win32Window::OnButtonDown(int16_t button, WPARAM wp, LPARAM lp) {
  const POINT p = ClientPoint(lp);
  // The release may come outside the window; the capture still brings it here.
  SetCapture(hwnd_);
  sink_.ButtonDown(button, ShiftState(wp), p.x, p.y);
  return 0;
}

LRESULT Win32Window::OnButtonUp(int16_t button, WPARAM wp, LPARAM lp) {
  const POINT p = ClientPoint(lp);
  POINT screen = p;
  ClientToScreen(hwnd_, &screen);
  // Inside its outline and not under another window.
  const bool over = WindowFromPoint(screen) == hwnd_;
  // The mouse is free once no button is held; the front end was not robbed of the press.
  if (GetCapture() == hwnd_ && !(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
    releasingCapture_ = true;
    ReleaseCapture();
    releasingCapture_ = false;
  }
  sink_.ButtonUp(button, p.x, p.y, over);
  return 0;
}

// The cursor of the last-declared label that holds the point, else the window's own.
HCURSOR Win32Window::CursorAt(POINT p) const {
  const Cursor* cursor = plat::CursorAt(design_, surface_, p.x, p.y);
  return cursor ? backend_.gdi.CursorOf(*cursor) : nullptr;
}

LRESULT Win32Window::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  ++backend_.handled;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the surface covers the whole client area
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
    case WM_DPICHANGED:
      // On a monitor of another scale: the next placement takes the new k. The suggested
      // rectangle is not taken, since the front end places every window.
      backend_.SetDpi(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
      backend_.screen.reset();  // the work area or the resolution changed
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (HWND(wp) == hwnd_ && LOWORD(lp) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        if (HCURSOR cursor = CursorAt(p)) {
          SetCursor(cursor);
          return TRUE;
        }
      }
      break;
    case WM_MOUSEACTIVATE:
      // A sprite takes no keyboard; a press on it leaves the active window as it is.
      if (!IsDialog()) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return OnButtonDown(ButtonOf(msg), wp, lp);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return OnButtonUp(ButtonOf(msg), wp, lp);
    case WM_MEASUREITEM:
      if (MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (DrawMenuItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
      break;
    case WM_CAPTURECHANGED:
      // A menu or another window took the mouse: no click follows.
      if (!releasingCapture_) sink_.PressLost();
      return 0;
    case WM_COMMAND: {
      // The dialog manager turns Enter into IDOK and Escape into IDCANCEL; the front end
      // decides what they press.
      const int32_t id = int32_t(LOWORD(wp));
      if (id == IDOK) {
        sink_.DialogKeyPressed(DialogKey::kEnter);
      } else if (id == IDCANCEL) {
        sink_.DialogKeyPressed(DialogKey::kEscape);
      } else if (HIWORD(wp) == BN_CLICKED && lp != 0 && id >= kFirstButtonId) {
        sink_.DialogButton(id - kFirstButtonId);
      }
      return 0;
    }
    case WM_CLOSE:
      // Alt+F4, a task list's end task, taskkill: the front end decides; the window is
      // not closed here.
      sink_.CloseBox();
      return 0;
    case WM_WINDOWPOSCHANGED:
      // Another program moved, hid or minimised a sprite: the front end puts it back.
      if (!ownChanges_ && !IsDialog()) {
        const auto& p = *reinterpret_cast<const WINDOWPOS*>(lp);
        if ((p.flags & SWP_HIDEWINDOW) || IsIconic(hwnd_)) sink_.Disturbed(Disturbance::kHidden);
        else if (!(p.flags & SWP_NOMOVE)) sink_.Disturbed(Disturbance::kMoved);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // From a later copy, to any of our windows: "come forward", and nothing in it is read.
  if (msg != 0 && msg == ForwardMessage()) {
    DesktopAsksForward();
    return 0;
  }
  if (msg == WM_NCCREATE) {
    auto* w = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    if (w) {
      w->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(w));
    }
  }
  // The session's end reaches every top-level window, the hidden owner too. The program
  // keeps nothing to save, so it agrees; it ends once the end is certain.
  if (msg == WM_QUERYENDSESSION) return TRUE;
  if (msg == WM_ENDSESSION) {
    if (wp) SystemAsksToEnd();
    return 0;
  }
  auto* w = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!w) {
    // The hidden owner, closed by a task list like any other window of the program; its
    // default would destroy it and every window it owns.
    if (msg == WM_CLOSE) {
      SystemAsksToEnd();
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  if (msg == WM_NCDESTROY) {
    // Destroyed by the system rather than by the front end: the window forgets its HWND,
    // and a dialog loop running for it ends.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    w->hwnd_ = nullptr;
    if (w->modal_) w->modal_->done = true;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return w->Handle(msg, wp, lp);
}

}  // namespace plat::win32

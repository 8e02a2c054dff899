// The window procedure: painting, the cursor, and the mouse, button and close events that
// it hands to the game.
#include "platform/win32/internal.h"

// After <windows.h>, which internal.h brings.
#include <windowsx.h>

namespace plat::win32 {
namespace {

// Pushes a guard onto the window's list for the length of one delivery.
class Delivery {
 public:
  explicit Delivery(WindowData& d) : d_(d) {
    guard_.outer = d.guards;
    d.guards = &guard_;
  }
  ~Delivery() {
    if (!guard_.destroyed) d_.guards = guard_.outer;
  }
  bool WindowGone() const { return guard_.destroyed; }

 private:
  WindowData& d_;
  DeliveryGuard guard_;
};

// The last-declared label that holds the point, -1 for the window itself.
int32_t ElementAt(const WindowData& d, POINT p) {
  for (size_t i = d.labels.size(); i-- > 0;)
    if (PtInRect(&d.labels[i], p)) return int32_t(i);
  return -1;
}

POINT ClientPoint(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

int16_t ShiftState(WPARAM wp) {
  return int16_t(((wp & MK_SHIFT) ? 1 : 0) | ((wp & MK_CONTROL) ? 2 : 0) |
                 (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

LRESULT OnButtonDown(WindowData& d, int16_t button, WPARAM wp, LPARAM lp) {
  const POINT p = ClientPoint(lp);
  const int32_t element = ElementAt(d, p);
  // The release may come outside the window; the capture still brings it here, where it
  // ends the press without a click.
  SetCapture(d.hwnd);
  d.pressed = element;
  d.pressedButton = button;
  d.owner->DeliverMouseDown(element, button, ShiftState(wp), p.x, p.y);
  return 0;
}

LRESULT OnButtonUp(WindowData& d, int16_t button, LPARAM lp) {
  if (d.pressed == kNoElement || button != d.pressedButton) return 0;
  const int32_t pressed = d.pressed;
  d.pressed = kNoElement;
  if (GetCapture() == d.hwnd) ReleaseCapture();
  const POINT p = ClientPoint(lp);
  POINT screen = p;
  ClientToScreen(d.hwnd, &screen);
  // The left button only, as on the other backends; the same window (inside its outline,
  // not under another) and the same element of it.
  if (button != kLeftButton || WindowFromPoint(screen) != d.hwnd || ElementAt(d, p) != pressed)
    return 0;
  d.owner->DeliverClick(pressed);
  return 0;
}

HCURSOR CursorAt(const WindowData& d, POINT p) {
  const int32_t element = ElementAt(d, p);
  const Cursor* cursor = element >= 0 ? d.design->labels[size_t(element)].cursor : nullptr;
  if (!cursor) cursor = d.design->cursor;
  return cursor ? d.backend->gdi.CursorOf(*cursor) : nullptr;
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

void FreeWindowData(WindowData* d) {
  for (DeliveryGuard* g = d->guards; g; g = g->outer) g->destroyed = true;
  if (d->modal) d->modal->done = true;
  FreeSurface(*d);
  for (LineState& line : d->lines) DeleteObject(line.pen);
  delete d;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* d = static_cast<WindowData*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    if (d) {
      d->hwnd = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(d));
      if (g_pendingWindow == d) g_pendingWindow = nullptr;
    }
  }
  auto* d = reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!d) return DefWindowProcW(hwnd, msg, wp, lp);

  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the surface covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(*d, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      if (HWND(wp) == hwnd && LOWORD(lp) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        if (HCURSOR cursor = CursorAt(*d, p)) {
          SetCursor(cursor);
          return TRUE;
        }
      }
      break;
    case WM_MOUSEACTIVATE:
      // A sprite takes no keyboard; a press on it leaves the active window as it is.
      if (!d->IsDialog()) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      Delivery delivery(*d);
      return OnButtonDown(*d, ButtonOf(msg), wp, lp);  // `d` may be gone on return
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      Delivery delivery(*d);
      return OnButtonUp(*d, ButtonOf(msg), lp);
    }
    case WM_CAPTURECHANGED:
      d->pressed = kNoElement;  // a menu or another window took the mouse: no click
      return 0;
    case WM_COMMAND: {
      const int32_t index = int32_t(LOWORD(wp)) - kFirstButtonId;
      if (HIWORD(wp) == BN_CLICKED && lp != 0 && index >= 0 &&
          size_t(index) < d->design->buttons.size()) {
        Delivery delivery(*d);
        d->owner->DeliverButtonClick(index);
      }
      return 0;  // IDCANCEL from Escape lands here too, and does nothing
    }
    case DM_GETDEFID:
      if (d->defaultButton >= 0) return MAKELRESULT(kFirstButtonId + d->defaultButton, DC_HASDEFID);
      return 0;
    case WM_CLOSE: {
      Delivery delivery(*d);
      d->owner->DeliverCloseBox();  // the game decides; the window is not closed here
      return 0;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      FreeWindowData(d);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace plat::win32

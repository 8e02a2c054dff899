// Making, placing, showing and drawing the program's windows.
#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {
namespace {

constexpr DWORD kSpriteStyle = WS_POPUP;
constexpr DWORD kSpriteExStyle = WS_EX_TOOLWINDOW;  // no taskbar button
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

// The window rectangle for a geometry that gives the client area. A dialog's frame is
// spread evenly around the client area, so a centred design stays centred.
RECT OuterRect(const WindowData& d, const PixelGeometry& g) {
  RECT r{g.x, g.y, g.x + g.width, g.y + g.height};
  if (!d.IsDialog()) return r;
  RECT frame{0, 0, g.width, g.height};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  const LONG w = frame.right - frame.left, h = frame.bottom - frame.top;
  r.left = g.x - (w - g.width) / 2;
  r.top = g.y - (h - g.height) / 2;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

void Invalidate(const WindowData& d) { InvalidateRect(d.hwnd, nullptr, FALSE); }

void AddButtons(WindowData& d, double tx, double ty) {
  const auto& buttons = d.design->buttons;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const ButtonDesign& b = buttons[i];
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (i == 0) style |= WS_GROUP;
    const std::wstring text = Widen(b.text ? b.text : "");
    HWND button =
        CreateWindowExW(0, L"BUTTON", text.c_str(), style, ToPixels(b.left, tx),
                        ToPixels(b.top, ty), ToPixels(b.width, tx), ToPixels(b.height, ty), d.hwnd,
                        reinterpret_cast<HMENU>(INT_PTR(kFirstButtonId + int32_t(i))),
                        d.backend->instance, nullptr);
    SendMessageW(button, WM_SETFONT, WPARAM(d.font), FALSE);
    if (b.isDefault && d.defaultButton < 0) d.defaultButton = int32_t(i);
  }
}

}  // namespace

WindowData* g_pendingWindow = nullptr;

WindowData* DataOf(HWND hwnd) {
  // Only our windows keep a WindowData in the user slot; other classes use it as they like.
  if (!hwnd || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != WindowProc)
    return nullptr;
  return reinterpret_cast<WindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

NativeWindow Win32Backend::CreateWindow(Window& owner, const WindowDesign& design,
                                        const PixelGeometry& geometry) {
  BackendState& s = *state_;
  const double tx = 1440.0 / s.dpiX, ty = 1440.0 / s.dpiY;
  auto* d = new WindowData{.backend = &s,
                           .owner = &owner,
                           .design = &design,
                           .backColor = design.backColor,
                           .picture = design.picture,
                           .font = s.gdi.FontOf(design.font)};
  for (const LabelDesign& l : design.labels) {
    d->labels.push_back(RECT{ToPixels(l.left, tx), ToPixels(l.top, ty),
                             ToPixels(l.left + l.width, tx), ToPixels(l.top + l.height, ty)});
    d->labelTexts.push_back(Widen(l.text ? l.text : ""));
  }
  for (const LineDesign& l : design.lines) {
    const COLORREF color = l.systemTextColor ? GetSysColor(COLOR_WINDOWTEXT) : AsColorRef(l.color);
    d->lines.push_back(LineState{POINT{ToPixels(l.x1, tx), ToPixels(l.y1, ty)},
                                 POINT{ToPixels(l.x2, tx), ToPixels(l.y2, ty)},
                                 CreatePen(PS_SOLID, l.widthPx, color)});
  }
  ResizeSurface(*d, geometry.width, geometry.height);

  const bool dialog = d->IsDialog();
  const RECT r = OuterRect(*d, geometry);
  const std::wstring caption = Widen(dialog && design.caption ? design.caption : "");
  g_pendingWindow = d;  // WM_NCCREATE hands it to the window
  HWND hwnd = CreateWindowExW(dialog ? kDialogExStyle : kSpriteExStyle, MAKEINTATOM(s.windowClass),
                              caption.c_str(), dialog ? kDialogStyle : kSpriteStyle, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, dialog ? s.dialogOwner : nullptr,
                              nullptr, s.instance, d);
  if (!hwnd) {
    // Released by WM_NCDESTROY if the window got as far as WM_NCCREATE; here otherwise.
    if (g_pendingWindow) {
      FreeWindowData(g_pendingWindow);
      g_pendingWindow = nullptr;
    }
    return nullptr;
  }
  if (!design.enabled) EnableWindow(hwnd, FALSE);
  if (dialog) {
    AddButtons(*d, tx, ty);
    if (design.icon) {
      if (HICON icon = s.gdi.IconOf(*design.icon)) {
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, LPARAM(icon));
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, LPARAM(icon));
      }
    }
  }
  return hwnd;
}

void Win32Backend::DestroyWindow(NativeWindow window) {
  HWND hwnd = AsHwnd(window);
  WindowData* d = DataOf(hwnd);
  if (!d) return;
  // Enable the rest of the program before the dialog goes, so that activation passes to
  // one of its windows rather than to another program's.
  if (d->modal) d->modal->Restore();
  ::DestroyWindow(hwnd);
}

void Win32Backend::SetGeometry(NativeWindow window, const PixelGeometry& geometry) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d) return;
  ResizeSurface(*d, geometry.width, geometry.height);
  const RECT r = OuterRect(*d, geometry);
  // No copied bits: the window is painted afresh from its surface in the next pump. What
  // the screen held there is no help when the window moves in under another of the
  // program's windows (the balloon's end under the old strip), and a repaint announced
  // later by the window system would come only after the game's pause.
  SetWindowPos(d->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS);
}

void Win32Backend::SetVisible(NativeWindow window, bool visible) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d || d->design->kind == WindowKind::kHidden) return;
  if (!visible) {
    ShowWindow(d->hwnd, SW_HIDE);
  } else if (!d->IsDialog()) {
    ShowWindow(d->hwnd, SW_SHOWNOACTIVATE);
  } else {
    // The dialog takes the keyboard, with the focus on its default button for Enter.
    ShowWindow(d->hwnd, SW_SHOW);
    SetForegroundWindow(d->hwnd);
    const int32_t focus = d->defaultButton >= 0 ? d->defaultButton : 0;
    if (HWND button = GetDlgItem(d->hwnd, kFirstButtonId + focus)) SetFocus(button);
  }
}

void Win32Backend::Raise(NativeWindow window) {
  HWND hwnd = AsHwnd(window);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  InvalidateRect(hwnd, nullptr, FALSE);  // what it uncovered is painted in the next pump, too
}

void Win32Backend::SetBackColor(NativeWindow window, Color color) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d) return;
  d->backColor = color;
  Compose(*d);
  Invalidate(*d);
}

void Win32Backend::SetPicture(NativeWindow window, const Picture* picture) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d) return;
  d->picture = picture;
  Compose(*d);
  Invalidate(*d);
}

void Win32Backend::ClearSurface(NativeWindow window) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d) return;
  d->texts.clear();
  Compose(*d);
  Invalidate(*d);
}

void Win32Backend::DrawText(NativeWindow window, int32_t xPx, int32_t yPx, std::string_view utf8,
                            Color color) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d) return;
  d->texts.push_back(TextRun{xPx, yPx, Widen(utf8), AsColorRef(color)});
  DrawRun(*d, d->texts.back());
  Invalidate(*d);
}

int32_t Win32Backend::TextWidthPx(NativeWindow window, std::string_view utf8) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d || !d->surface) return 0;
  const std::wstring text = Widen(utf8);
  SIZE size{};
  GetTextExtentPoint32W(d->surface, text.c_str(), int(text.size()), &size);
  return size.cx;
}

int32_t Win32Backend::TextHeightPx(NativeWindow window) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d || !d->surface) return 0;
  TEXTMETRICW tm{};
  GetTextMetricsW(d->surface, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

void Win32Backend::SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2) {
  WindowData* d = DataOf(AsHwnd(window));
  if (!d || index < 0 || size_t(index) >= d->lines.size()) return;
  d->lines[size_t(index)].from = POINT{x1, y1};
  d->lines[size_t(index)].to = POINT{x2, y2};
  Invalidate(*d);
}

}  // namespace plat::win32

// Making, placing, showing and destroying the program's windows.
#include <algorithm>
#include <utility>

#include "platform/win32/internal.h"

namespace plat::win32 {
namespace {

constexpr DWORD kSpriteStyle = WS_POPUP;
constexpr DWORD kSpriteExStyle = WS_EX_TOOLWINDOW;  // no taskbar button, nor in Alt+Tab
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

// The window rectangle for a geometry that gives the client area. A dialog's frame is
// spread evenly around the client area, so a centred design stays centred.
RECT OuterRect(bool dialog, const PixelGeometry& g) {
  RECT r{g.x, g.y, g.x + g.width, g.y + g.height};
  if (!dialog) return r;
  RECT frame{0, 0, g.width, g.height};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  const LONG w = frame.right - frame.left, h = frame.bottom - frame.top;
  r.left = g.x - (w - g.width) / 2;
  r.top = g.y - (h - g.height) / 2;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

// An icon's size for the window's monitor: the system asks the title bar's small icon and
// Alt+Tab's large one at sizes of their own, which a shrunk 32 px picture blurs.
int32_t IconSize(int metric, HWND hwnd) {
  using ForDpi = int(WINAPI*)(int, UINT);  // Windows 10 (1607) on
  static const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  const int size = forDpi ? forDpi(metric, UINT(MonitorDpi(hwnd))) : GetSystemMetrics(metric);
  return size > 0 ? size : 16;
}

}  // namespace

Win32Window* DataOf(HWND hwnd) {
  // Only our windows keep a Win32Window in the user slot; other classes use it as they like.
  if (!hwnd || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != WindowProc)
    return nullptr;
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

HWND HwndOf(const Window& window) {
  const auto* native = static_cast<const Win32Window*>(window.Native());
  return native ? native->Hwnd() : nullptr;
}

Win32Window::Win32Window(BackendState& backend, const WindowDesign& design, const Surface& surface,
                         InputSink& sink)
    : backend_(backend),
      design_(design),
      surface_(surface),
      sink_(sink),
      font_(design.kind == WindowKind::kDialog ? backend.gdi.UiFontOf(design.font)
                                               : backend.gdi.FontOf(design.font)) {
  // A line keeps its colour and width; only its ends move.
  for (const LineState& l : surface.lines) {
    const COLORREF color = l.systemColor ? GetSysColor(COLOR_WINDOWTEXT) : AsColorRef(l.color);
    pens_.push_back(CreatePen(PS_SOLID, l.widthPx, color));
  }
}

bool Win32Window::Create(const PixelGeometry& geometry) {
  ResizeSurface(geometry.width, geometry.height);
  const bool dialog = IsDialog();
  const RECT r = OuterRect(dialog, geometry);
  const std::wstring caption = Widen(dialog && design_.caption ? design_.caption : "");
  // WM_NCCREATE hands `this` to the window.
  ++ownChanges_;
  HWND hwnd = CreateWindowExW(dialog ? kDialogExStyle : kSpriteExStyle,
                              MAKEINTATOM(backend_.windowClass), caption.c_str(),
                              dialog ? kDialogStyle : kSpriteStyle, r.left, r.top,
                              r.right - r.left, r.bottom - r.top,
                              backend_.owner, nullptr, backend_.instance, this);
  --ownChanges_;
  if (!hwnd) return false;
  if (!design_.enabled) EnableWindow(hwnd, FALSE);
  if (dialog) {
    AddButtons();
    if (design_.icon) {
      for (auto [which, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}})
        if (HICON icon = backend_.gdi.IconOf(*design_.icon, IconSize(metric, hwnd)))
          SendMessageW(hwnd, WM_SETICON, which, LPARAM(icon));
    }
  }
  return true;
}

void Win32Window::AddButtons() {
  const auto& buttons = design_.buttons;
  for (size_t i = 0; i < buttons.size() && i < surface_.buttons.size(); ++i) {
    const ButtonDesign& b = buttons[i];
    const Rect& r = surface_.buttons[i];
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                  (b.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    if (i == 0) style |= WS_GROUP;
    const std::wstring text = Widen(b.text ? b.text : "");
    HWND button = CreateWindowExW(0, L"BUTTON", text.c_str(), style, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, hwnd_,
                                  reinterpret_cast<HMENU>(INT_PTR(kFirstButtonId + int32_t(i))),
                                  backend_.instance, nullptr);
    SendMessageW(button, WM_SETFONT, WPARAM(font_), FALSE);
  }
}

Win32Window::~Win32Window() {
  if (modal_) {
    // Enable the rest of the program before the dialog goes, so that activation passes to
    // one of its windows rather than to another program's.
    modal_->Restore();
    modal_->done = true;
  }
  if (hwnd_) {
    // Nothing of the teardown (a capture lost, say) reaches the front end, which is
    // destroying this window.
    HWND hwnd = hwnd_;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    ::DestroyWindow(hwnd);
  }
  if (dirty_) std::erase(backend_.dirty, this);
  FreeSurface();
  for (HPEN pen : pens_) DeleteObject(pen);
}

void Win32Window::SetGeometry(const PixelGeometry& geometry) {
  const bool moveOnly = dc_ && !IsDialog() && std::max(geometry.width, 1) == width_ &&
                        std::max(geometry.height, 1) == height_;
  ResizeSurface(geometry.width, geometry.height);
  const RECT r = OuterRect(IsDialog(), geometry);
  // No copied bits: the window is painted afresh from its surface. What the screen held
  // there is no help when the window moves in under another of the program's windows (the
  // balloon's end under the old strip), and a repaint announced later by the window system
  // would come only after the game's pause.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS;
  if (moveOnly && backend_.MovesRedrawnBySystem()) {
    // A sprite that only moves is painted by PaintDirty before the pass's pause ends, not
    // through an invalidation and WM_PAINT in the next pump. Under wine the redraw of a
    // move and its WM_PAINT cost a dozen round trips to the wine server each, and the pump
    // they fall in lies outside the loop's 40 ms pacing, so twenty moving particles
    // stretched every pass. What the move uncovers is the window system's to redraw.
    flags |= SWP_NOSIZE | SWP_NOREDRAW;
    Invalidate();
  }
  ++ownChanges_;
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  --ownChanges_;
}

void Win32Window::SetVisible(bool visible) {
  if (design_.kind == WindowKind::kHidden) return;
  ++ownChanges_;
  ShowNow(visible);
  --ownChanges_;
}

// SW_SHOWNOACTIVATE also restores a sprite minimised by another program.
void Win32Window::ShowNow(bool visible) {
  if (!visible) {
    ShowWindow(hwnd_, SW_HIDE);
  } else if (!IsDialog()) {
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  } else {
    // The dialog takes the keyboard, with the focus on its default button for Enter.
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    const int32_t focus = surface_.defaultButton >= 0 ? surface_.defaultButton : 0;
    if (HWND button = GetDlgItem(hwnd_, kFirstButtonId + focus)) SetFocus(button);
  }
}

void Win32Window::Raise() {
  ++ownChanges_;
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  --ownChanges_;
  Invalidate();  // what it uncovered is painted before the next pause ends, too
}

void Win32Window::Invalidate() {
  if (dirty_ || !hwnd_) return;
  dirty_ = true;
  backend_.dirty.push_back(this);
}

void Win32Window::PaintNow() {
  dirty_ = false;
  // A hidden window is painted through WM_PAINT when it is shown.
  if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
  if (HDC dc = GetDC(hwnd_)) {
    Paint(dc);
    ReleaseDC(hwnd_, dc);
  }
}

bool BackendState::MovesRedrawnBySystem() {
  if (underWine) return true;
  BOOL on = FALSE;
  return compositionEnabled && SUCCEEDED(compositionEnabled(&on)) && on;
}

void BackendState::PaintDirty() {
  // A paint runs no handler, so the list stays as it is while it is walked.
  std::vector<Win32Window*> windows;
  windows.swap(dirty);
  for (Win32Window* w : windows) w->PaintNow();
}

void Win32Window::Changed(SurfaceChange change, int32_t) {
  switch (change) {
    case SurfaceChange::kTextAdded:
      if (!surface_.texts.empty()) DrawRun(surface_.texts.back());
      break;
    case SurfaceChange::kBackColor:
    case SurfaceChange::kPicture:
    case SurfaceChange::kTextsCleared:
      Compose();
      break;
    case SurfaceChange::kLine:
      break;  // lines are drawn over the surface when the window is painted
  }
  Invalidate();
}

int32_t Win32Window::TextWidth(std::string_view utf8) {
  if (!dc_) return 0;
  const std::wstring text = Widen(utf8);
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
  return size.cx;
}

int32_t Win32Window::TextHeight() {
  if (!dc_) return 0;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

}  // namespace plat::win32

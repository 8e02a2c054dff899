// What the files of the Win32 backend share: the native window, the GDI objects made from
// the program's pictures, cursors and fonts, and the helpers between them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/window.h"

// After the window layer's headers (see win.h).
#include "platform/win32/win.h"

namespace plat::win32 {

std::wstring Widen(std::string_view utf8);

// plat::Color is laid out as a COLORREF: 0x00BBGGRR.
inline COLORREF AsColorRef(Color c) { return COLORREF(c); }

// GDI objects made once from the program's constant pictures, cursors and fonts, keyed
// by their address, and released with the backend.
class GdiCache {
 public:
  GdiCache() = default;
  ~GdiCache();
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;

  HBITMAP Bitmap(const Picture& picture);  // a top-down 32-bit DIB section
  HCURSOR CursorOf(const Cursor& cursor);
  HICON IconOf(const Picture& picture, int32_t size);  // SIZE x SIZE, nearest neighbour
  HFONT FontOf(const Font* font);    // the game's text, at k times 96 dpi; null: the default
  HFONT UiFontOf(const Font* font);  // a dialog's, at the monitor's own DPI
  // The scale k and the monitor's DPI. A change makes the fonts and cursors afresh at the
  // new scale; those made before stay alive (a window may hold one) until the cache goes.
  void SetScale(int32_t k, int32_t monitorDpi);

 private:
  HFONT MakeFont(const Font* font, int32_t dpi, std::unordered_map<const Font*, HFONT>& cache);
  void Retire();

  int32_t k_ = 1, dpiY_ = 96, uiDpi_ = 96;
  std::unordered_map<const Picture*, HBITMAP> bitmaps_;
  std::unordered_map<const Cursor*, HCURSOR> cursors_;
  std::map<std::pair<const Picture*, int32_t>, HICON> icons_;
  std::unordered_map<const Font*, HFONT> fonts_, uiFonts_;
  std::vector<HFONT> retiredFonts_;
  std::vector<HCURSOR> retiredCursors_;
  HFONT defaultFont_ = nullptr;
};

// The face to ask for in place of `utf8` (a design's face): itself where installed, else
// its first installed stand-in (platform/font_stand_ins.h), else itself for the font mapper.
std::wstring InstalledFace(std::string_view utf8);

// The DPI of the monitor that holds `hwnd` (null: the primary monitor), through the
// per-monitor calls where the system has them, else the screen's logical DPI.
int32_t MonitorDpi(HWND hwnd);

// A modal dialog's loop: the program's windows it disabled, to be enabled again.
struct ModalState {
  bool done = false;
  std::vector<HWND> disabled;
  void Restore();
};

class Win32Window;

struct BackendState {
  HINSTANCE instance = nullptr;
  ATOM windowClass = 0;
  // Hidden, never shown; it owns every window of the program, which keeps them out of
  // the taskbar (an owned window has no button there).
  HWND owner = nullptr;
  HDC pictureDc = nullptr;     // scratch memory DC to blit pictures from
  int32_t dpiX = 96, dpiY = 96;  // of the monitor, followed through WM_DPICHANGED
  GdiCache gdi;
  // Windows whose surface changed since they were last painted, painted straight through
  // a window DC by PaintDirty (see Win32Window::Invalidate).
  std::vector<Win32Window*> dirty;
  void PaintDirty();
  // Whether the window system itself redraws what a moved window uncovers: a desktop
  // compositor does, and so does the X server under wine. Else a move must ask for it.
  bool MovesRedrawnBySystem();
  bool underWine = false;
  // The screen as read since the last pump or pause, if it was read (Win32Backend::Screen).
  std::optional<ScreenInfo> screen;
  DesktopFacts desktop;  // read with it
  using CompositionQuery = HRESULT(WINAPI*)(BOOL*);
  CompositionQuery compositionEnabled = nullptr;
  using AttributeQuery = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
  AttributeQuery windowAttribute = nullptr;  // DwmGetWindowAttribute, where there is one
  static constexpr DWORD kDwmCloaked = 14;    // DWMWA_CLOAKED
  // The window-event hooks (stacking.cpp): another program's window came, went, moved
  // over one of ours or took the foreground since the flag was last cleared.
  std::vector<HWINEVENTHOOK> hooks;
  bool stackingChanged = false;
  UINT_PTR settleTimer = 0;  // the pass a window focused over ours asks for, pending
  uint64_t handled = 0;  // messages our window procedure has had: a look may dispatch some
  void WatchStacking();
  void StopWatchingStacking();
  void SetDpi(int32_t x, int32_t y) {
    dpiX = x > 0 ? x : 96;
    dpiY = y > 0 ? y : 96;
    gdi.SetScale(Scale(), dpiY);
    screen.reset();
  }
  // k: the monitor's scale to the nearest whole number, at least 1.
  int32_t Scale() const { return dpiY >= 144 ? (dpiY + 48) / 96 : 1; }
};

constexpr int32_t kFirstButtonId = 100;  // clear of IDOK and IDCANCEL

// A window of the program: the HWND, and the persistent surface it is painted from, drawn
// from the front end's Surface.
class Win32Window final : public NativeWindow {
 public:
  Win32Window(BackendState& backend, const WindowDesign& design, const Surface& surface,
              InputSink& sink);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Makes the HWND; false when the window system refuses.
  bool Create(const PixelGeometry& geometry);

  void SetGeometry(const PixelGeometry& geometry) override;
  void SetVisible(bool visible) override;
  void Raise() override;
  bool Covered() override;
  bool SetOutline(const std::vector<Rect>* outline) override;
  void Changed(SurfaceChange change, int32_t index) override;
  int32_t TextWidth(std::string_view utf8) override;
  int32_t TextHeight() override;
  void RunModal() override;
  int32_t TrackPopupMenu(const Menu& menu) override;

  HWND Hwnd() const { return hwnd_; }
  void PaintNow();  // from the surface through a window DC, if the window is shown
  void ShowNow(bool visible);
  bool IsDialog() const { return design_.kind == WindowKind::kDialog; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);  // from the window procedure

 private:
  void AddButtons();
  void ResizeSurface(int32_t width, int32_t height);
  void Compose();
  void DrawRun(const TextRun& run);
  void DrawLabels();
  void DrawPicture(const Picture& picture, int32_t x, int32_t y, SIZE limit);
  void Paint(HDC dc);
  void FreeSurface();
  // Marks the window to be painted from its surface at the backend's next PaintDirty.
  void Invalidate();
  LRESULT OnButtonDown(int16_t button, WPARAM wp, LPARAM lp);
  LRESULT OnButtonUp(int16_t button, WPARAM wp, LPARAM lp);
  HCURSOR CursorAt(POINT p) const;

  BackendState& backend_;
  const WindowDesign& design_;
  const Surface& surface_;
  InputSink& sink_;
  HWND hwnd_ = nullptr;
  HFONT font_;
  int32_t width_ = 0, height_ = 0;  // of the surface: the client area, pixels
  HDC dc_ = nullptr;                // a memory DC holding the surface bitmap and the font
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ initialBitmap_ = nullptr, initialFont_ = nullptr;
  std::vector<HPEN> pens_;  // one per line of the design
  ModalState* modal_ = nullptr;
  bool releasingCapture_ = false;
  int ownChanges_ = 0;  // inside our own placing or showing: its notices are no news
  bool dirty_ = false;  // in backend_.dirty

  friend LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
};

// Our windows only: null for a window of another class or one being torn down.
Win32Window* DataOf(HWND hwnd);
// The HWND of a window of the program, for tests and the dialog loop.
HWND HwndOf(const Window& window);
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void DispatchOne(MSG& msg);

}  // namespace plat::win32

// What the files of the Win32 backend share: the per-window record, the GDI objects made
// from the program's pictures, cursors and fonts, and the helpers between them.
#pragma once

#include <cstdint>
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

// Twips to the nearest pixel, as the front end converts a window's own geometry.
int32_t ToPixels(Twips twips, double twipsPerPixel);

inline HWND AsHwnd(NativeWindow w) { return static_cast<HWND>(w); }
inline HRGN AsHrgn(RegionHandle r) { return reinterpret_cast<HRGN>(r); }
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
  HICON IconOf(const Picture& picture);
  HFONT FontOf(const Font* font);               // null: the system's message font
  void SetDpiY(int32_t dpiY) { dpiY_ = dpiY; }  // before the first font is made

 private:
  int32_t dpiY_ = 96;
  std::unordered_map<const Picture*, HBITMAP> bitmaps_;
  std::unordered_map<const Cursor*, HCURSOR> cursors_;
  std::unordered_map<const Picture*, HICON> icons_;
  std::unordered_map<const Font*, HFONT> fonts_;
  HFONT defaultFont_ = nullptr;
};

// Set on the stack while an event is delivered to the game. A handler may destroy the
// window that delivered it; the destruction marks every guard of the window, and the
// delivering code then leaves the window alone.
struct DeliveryGuard {
  bool destroyed = false;
  DeliveryGuard* outer = nullptr;
};

// A modal dialog's loop: the program's windows it disabled, to be enabled again.
struct ModalState {
  bool done = false;
  std::vector<HWND> disabled;
  void Restore();
};

struct TextRun {
  int32_t x, y;
  std::wstring text;
  COLORREF color;
};

struct LineState {
  POINT from, to;
  HPEN pen;
};

struct BackendState;

struct WindowData {
  BackendState* backend;
  Window* owner;
  const WindowDesign* design;
  HWND hwnd = nullptr;
  int32_t width = 0, height = 0;  // client area, pixels
  Color backColor;
  const Picture* picture;
  HFONT font;
  HDC surface = nullptr;  // a memory DC holding the persistent surface and the font
  HBITMAP surfaceBitmap = nullptr;
  HGDIOBJ surfaceInitialBitmap = nullptr, surfaceInitialFont = nullptr;
  std::vector<TextRun> texts{};            // printed since the last clear
  std::vector<LineState> lines{};          // the design's lines, in pixels of the client area
  std::vector<RECT> labels{};              // the design's labels, in pixels of the client area
  std::vector<std::wstring> labelTexts{};  // and their texts
  int32_t defaultButton = -1;
  int32_t pressed = -2;  // the element a press went to (-1 the window), -2 none
  int16_t pressedButton = 0;
  DeliveryGuard* guards = nullptr;
  ModalState* modal = nullptr;

  bool IsDialog() const { return design->kind == WindowKind::kDialog; }
};

struct BackendState {
  HINSTANCE instance = nullptr;
  ATOM windowClass = 0;
  HWND dialogOwner = nullptr;  // hidden; owning a dialog keeps it out of the taskbar
  HDC pictureDc = nullptr;     // scratch memory DC to blit pictures from
  int32_t dpiX = 96, dpiY = 96;
  GdiCache gdi;
};

constexpr int32_t kNoElement = -2;
constexpr int32_t kFirstButtonId = 100;  // clear of IDOK and IDCANCEL

// Our windows only: null for a window of another class or one being torn down.
WindowData* DataOf(HWND hwnd);
// The record of the window being made, until its WM_NCCREATE takes it.
extern WindowData* g_pendingWindow;
void FreeWindowData(WindowData* d);  // its surface and pens, then the record
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void DispatchOne(MSG& msg);

// The persistent surface: made or resized to the client size, repainted from the window's
// state (background, picture, images, label texts, printed texts), drawn to the screen.
void ResizeSurface(WindowData& d, int32_t width, int32_t height);
void Compose(WindowData& d);
void DrawRun(WindowData& d, const TextRun& run);
void Paint(WindowData& d, HDC dc);
void FreeSurface(WindowData& d);

}  // namespace plat::win32

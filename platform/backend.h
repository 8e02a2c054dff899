// What a backend of the window layer provides. The front end (window.h, api.h) keeps the
// twips state and calls these only when something changes on screen, in whole pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace plat {

class Window;

struct PixelGeometry {
  int32_t x, y, width, height;
  friend bool operator==(const PixelGeometry&, const PixelGeometry&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Screen.
  virtual float TwipsPerPixelX() = 0;
  virtual float TwipsPerPixelY() = 0;
  virtual int32_t ScreenWidthPx() = 0;
  virtual int32_t ScreenHeightPx() = 0;
  virtual int32_t SystemMetric(int32_t index) = 0;  // SM_CYFULLSCREEN, SM_CYCAPTION

  // Time and the event loop.
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  virtual void Pump() = 0;  // handle every pending event, then return
  virtual void MessageBox(std::string_view text, std::string_view caption) = 0;
  [[noreturn]] virtual void EndProcess(int code) = 0;

  // Regions, in a window's own pixels.
  virtual RegionHandle CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) = 0;
  virtual bool DeleteRegion(RegionHandle region) = 0;
  virtual bool RectInRegion(RegionHandle region, const Rect& rect) = 0;
  // Nonzero on success; on success the region belongs to the window system.
  virtual int32_t ApplyRegion(NativeWindow window, RegionHandle region, bool redraw) = 0;

  // Windows. `owner` receives the events; it outlives the native window.
  virtual NativeWindow CreateWindow(Window& owner, const WindowDesign& design,
                                    const PixelGeometry& geometry) = 0;
  virtual void DestroyWindow(NativeWindow window) = 0;
  virtual void SetGeometry(NativeWindow window, const PixelGeometry& geometry) = 0;
  virtual void SetVisible(NativeWindow window, bool visible) = 0;
  virtual void Raise(NativeWindow window) = 0;
  virtual void SetBackColor(NativeWindow window, Color color) = 0;
  virtual void SetPicture(NativeWindow window, const Picture* picture) = 0;

  // The persistent drawing surface: cleared to the background colour, text printed on it
  // stays until the next clear, also across repaints.
  virtual void ClearSurface(NativeWindow window) = 0;
  virtual void DrawText(NativeWindow window, int32_t xPx, int32_t yPx, std::string_view utf8,
                        Color color) = 0;
  virtual int32_t TextWidthPx(NativeWindow window, std::string_view utf8) = 0;
  virtual int32_t TextHeightPx(NativeWindow window) = 0;
  // Line `index` of the design now runs between these pixel points of the window.
  virtual void SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2) = 0;

  // Modal parts. RunModal returns once the window has been destroyed. TrackPopupMenu
  // shows the items at the mouse pointer and returns the chosen item's index, or -1.
  virtual void RunModal(NativeWindow window) = 0;
  virtual int32_t TrackPopupMenu(NativeWindow owner, const Menu& menu) = 0;
};

// The backend in use; installed once by the entry point (or a test fixture).
Backend& backend();
void InstallBackend(Backend* backend);

}  // namespace plat

// The native Windows backend of the window layer: plain Win32 and GDI, UTF-16 throughout.
// One backend per process, made and used on the thread that runs the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace plat::win32 {

struct BackendState;

class Win32Backend final : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  float TwipsPerPixelX() override;
  float TwipsPerPixelY() override;
  int32_t ScreenWidthPx() override;
  int32_t ScreenHeightPx() override;
  int32_t SystemMetric(int32_t index) override;
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
  void Pump() override;
  void MessageBox(std::string_view text, std::string_view caption) override;
  [[noreturn]] void EndProcess(int code) override;
  RegionHandle CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) override;
  bool DeleteRegion(RegionHandle region) override;
  bool RectInRegion(RegionHandle region, const Rect& rect) override;
  int32_t ApplyRegion(NativeWindow window, RegionHandle region, bool redraw) override;
  NativeWindow CreateWindow(Window& owner, const WindowDesign& design,
                            const PixelGeometry& geometry) override;
  void DestroyWindow(NativeWindow window) override;
  void SetGeometry(NativeWindow window, const PixelGeometry& geometry) override;
  void SetVisible(NativeWindow window, bool visible) override;
  void Raise(NativeWindow window) override;
  void SetBackColor(NativeWindow window, Color color) override;
  void SetPicture(NativeWindow window, const Picture* picture) override;
  void ClearSurface(NativeWindow window) override;
  void DrawText(NativeWindow window, int32_t xPx, int32_t yPx, std::string_view utf8,
                Color color) override;
  int32_t TextWidthPx(NativeWindow window, std::string_view utf8) override;
  int32_t TextHeightPx(NativeWindow window) override;
  void SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2) override;
  void RunModal(NativeWindow window) override;
  int32_t TrackPopupMenu(NativeWindow owner, const Menu& menu) override;

 private:
  std::unique_ptr<BackendState> state_;
};

// SM_CYFULLSCREEN as the floor line needs it: the value that makes SM_CYFULLSCREEN +
// SM_CYCAPTION the height of the work area. See screen.cpp.
int32_t MendFullScreenHeight(int32_t reported, int32_t caption, int32_t workAreaHeight);

}  // namespace plat::win32

// The window layer on Qt 6 Widgets for X11 desktops. Made after the QApplication and
// installed with plat::InstallBackend; the screen values follow the primary screen.
#pragma once

#include <QObject>
#include <QPoint>
#include <unordered_set>
#include <vector>

#include "platform/backend.h"
#include "platform/qt/resources.h"
#include "platform/rect_region.h"

namespace plat::qt {

class WindowWidget;

class QtBackend final : public Backend {
 public:
  QtBackend();
  ~QtBackend() override;

  // Screen.
  float TwipsPerPixelX() override { return tppX_; }
  float TwipsPerPixelY() override { return tppY_; }
  int32_t ScreenWidthPx() override { return screenWidth_; }
  int32_t ScreenHeightPx() override { return screenHeight_; }
  int32_t SystemMetric(int32_t index) override;

  // Time and the event loop.
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
  void Pump() override;
  void MessageBox(std::string_view text, std::string_view caption) override;
  [[noreturn]] void EndProcess(int code) override;

  // Regions.
  RegionHandle CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) override;
  bool DeleteRegion(RegionHandle region) override;
  bool RectInRegion(RegionHandle region, const Rect& rect) override;
  int32_t ApplyRegion(NativeWindow window, RegionHandle region, bool redraw) override;

  // Windows.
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

  // Windows made and not yet destroyed; destroyed ones whose deletion waits.
  size_t LiveWindowCount() const { return live_; }
  size_t PendingDeletions() const { return graveyard_.size(); }

 private:
  void ReadScreen();
  void Sweep();  // deletes destroyed windows once no handler is running
  RectRegion* Live(RegionHandle h) const;

  QObject context_;  // the receiver of the screen signals
  Resources resources_;
  float tppX_ = 15.0f, tppY_ = 15.0f;
  int32_t screenWidth_ = 0, screenHeight_ = 0, availableHeight_ = 0, caption_ = 19;
  QPoint origin_;
  std::unordered_set<RectRegion*> regions_;
  std::vector<WindowWidget*> graveyard_;
  size_t live_ = 0;
};

}  // namespace plat::qt

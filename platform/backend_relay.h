// A backend that hands every call on to another one. Tools derive from it to watch or
// steer a real game (timing the loop, an autopilot) without touching the game itself.
#pragma once

#include <cstdlib>

#include "platform/backend.h"

namespace plat {

// Wraps one backend and forwards the calls overridden here to it with the same arguments, giving
// back its answers unchanged. The relay has no state but the reference, and the window and region
// handles that pass through are the inner backend's own, with no translation table to keep in
// step. A derived class overrides the calls it wants to watch or steer and goes on through the
// base version or Inner(). It sees what is called on the relay; a call the inner backend makes on
// itself goes straight to its own method and passes the relay by.
class BackendRelay : public Backend {
 public:
  // Takes a reference and no ownership: the inner backend must outlive the relay.
  explicit BackendRelay(Backend& inner) : inner_(inner) {}
  Backend& Inner() { return inner_; }

  float TwipsPerPixelX() override { return inner_.TwipsPerPixelX(); }
  float TwipsPerPixelY() override { return inner_.TwipsPerPixelY(); }
  int32_t ScreenWidthPx() override { return inner_.ScreenWidthPx(); }
  int32_t ScreenHeightPx() override { return inner_.ScreenHeightPx(); }
  int32_t SystemMetric(int32_t index) override { return inner_.SystemMetric(index); }
  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void Pump() override { inner_.Pump(); }
  void MessageBox(std::string_view text, std::string_view caption) override {
    inner_.MessageBox(text, caption);
  }
  // An inner backend may leave by an exception, as the headless one does with ProcessEnded; that
  // passes through here and the abort is not reached. Should the inner call return after all, the
  // abort keeps the promise of [[noreturn]], since returning from such a function is undefined
  // behaviour.
  [[noreturn]] void EndProcess(int code) override {
    inner_.EndProcess(code);
    std::abort();  // the inner backend never returns from ending the process
  }
  RegionHandle CreateRegion(const XForm* xform, uint32_t byteCount, const void* data) override {
    return inner_.CreateRegion(xform, byteCount, data);
  }
  bool DeleteRegion(RegionHandle region) override { return inner_.DeleteRegion(region); }
  bool RectInRegion(RegionHandle region, const Rect& rect) override {
    return inner_.RectInRegion(region, rect);
  }
  int32_t ApplyRegion(NativeWindow window, RegionHandle region, bool redraw) override {
    return inner_.ApplyRegion(window, region, redraw);
  }
  NativeWindow CreateWindow(Window& owner, const WindowDesign& design,
                            const PixelGeometry& geometry) override {
    return inner_.CreateWindow(owner, design, geometry);
  }
  void DestroyWindow(NativeWindow window) override { inner_.DestroyWindow(window); }
  void SetGeometry(NativeWindow window, const PixelGeometry& geometry) override {
    inner_.SetGeometry(window, geometry);
  }
  void SetVisible(NativeWindow window, bool visible) override { inner_.SetVisible(window, visible); }
  void Raise(NativeWindow window) override { inner_.Raise(window); }
  void SetBackColor(NativeWindow window, Color color) override { inner_.SetBackColor(window, color); }
  void SetPicture(NativeWindow window, const Picture* picture) override {
    inner_.SetPicture(window, picture);
  }
  void ClearSurface(NativeWindow window) override { inner_.ClearSurface(window); }
  void DrawText(NativeWindow window, int32_t xPx, int32_t yPx, std::string_view utf8,
                Color color) override {
    inner_.DrawText(window, xPx, yPx, utf8, color);
  }
  int32_t TextWidthPx(NativeWindow window, std::string_view utf8) override {
    return inner_.TextWidthPx(window, utf8);
  }
  int32_t TextHeightPx(NativeWindow window) override { return inner_.TextHeightPx(window); }
  void SetLine(NativeWindow window, int32_t index, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2) override {
    inner_.SetLine(window, index, x1, y1, x2, y2);
  }
  void RunModal(NativeWindow window) override { inner_.RunModal(window); }
  int32_t TrackPopupMenu(NativeWindow owner, const Menu& menu) override {
    return inner_.TrackPopupMenu(owner, menu);
  }

 private:
  Backend& inner_;
};

}  // namespace plat

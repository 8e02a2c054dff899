#include "platform/api.h"

#include <cstdlib>

#include "platform/backend.h"

namespace plat {
namespace {
Backend* g_backend = nullptr;
}

Backend& backend() { return *g_backend; }
void InstallBackend(Backend* b) { g_backend = b; }

float ScreenObject::TwipsPerPixelX() const { return backend().TwipsPerPixelX(); }
float ScreenObject::TwipsPerPixelY() const { return backend().TwipsPerPixelY(); }
Twips ScreenObject::Width() const {
  return Twips(backend().ScreenWidthPx() * double(backend().TwipsPerPixelX()));
}
Twips ScreenObject::Height() const {
  return Twips(backend().ScreenHeightPx() * double(backend().TwipsPerPixelY()));
}

int32_t GetSystemMetrics(int32_t index) { return backend().SystemMetric(index); }
uint32_t GetTickCount() { return backend().TickCount(); }
void Sleep(uint32_t ms) { backend().Sleep(ms); }
void DoEvents() { backend().Pump(); }
void MsgBox(std::string_view text) { backend().MessageBox(text, kAppTitle); }
void End(int code) {
  backend().EndProcess(code);
  std::abort();  // a backend must not return from ending the process
}

RegionHandle ExtCreateRegion(const XForm* xform, uint32_t byteCount, const void* data) {
  return backend().CreateRegion(xform, byteCount, data);
}
int32_t SetWindowRgn(NativeWindow window, RegionHandle region, bool redraw) {
  return backend().ApplyRegion(window, region, redraw);
}
bool DeleteObject(RegionHandle region) { return backend().DeleteRegion(region); }
bool RectInRegion(RegionHandle region, const Rect* rect) {
  return region != nullptr && backend().RectInRegion(region, *rect);
}

}  // namespace plat

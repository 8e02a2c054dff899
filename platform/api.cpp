#include "platform/api.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/hooks.h"
#include "platform/rect_region.h"
#include "platform/window.h"
#include "platform/work_area.h"

namespace plat {

struct RegionObject {
  RectRegion region;
};

namespace {

Backend* g_backend = nullptr;
Hooks g_plain;
Hooks* g_hooks = &g_plain;
// Regions made and not yet deleted or handed to a window; a handle not in here is stale.
std::unordered_map<RegionObject*, std::unique_ptr<RegionObject>> g_regions;

RegionObject* Live(RegionHandle h) { return h && g_regions.count(h) ? h : nullptr; }

}  // namespace

Backend& backend() { return *g_backend; }
void InstallBackend(Backend* b) { g_backend = b; }

HookScope::HookScope(Hooks& hooks) : saved_(g_hooks) { g_hooks = &hooks; }
HookScope::~HookScope() { g_hooks = saved_; }

float ScreenObject::TwipsPerPixelX() const { return backend().Screen().tppX; }
float ScreenObject::TwipsPerPixelY() const { return backend().Screen().tppY; }
Twips ScreenObject::Width() const {
  const ScreenInfo s = backend().Screen();
  const Rect& m = CurrentGameArea().monitor;
  return Twips((m.right - m.left) / s.k() * double(s.tppX));
}
Twips ScreenObject::Height() const {
  const ScreenInfo s = backend().Screen();
  const Rect& m = CurrentGameArea().monitor;
  return Twips((m.bottom - m.top) / s.k() * double(s.tppY));
}

// A caption and the client area of a full-screen window add up to the floor line, in
// logical pixels: the work area's bottom edge, measured from the top of the screen. With
// the taskbar at the bottom or at a side that is the work area's height; with it at the
// top, the work area's height alone would leave the floor in mid-air above the screen's
// bottom edge, so its top is counted too. An edge between two logical pixels rounds down
// the screen: a sprite's bottom then goes under the taskbar rather than leave a gap.
int32_t GetSystemMetrics(int32_t index) {
  const ScreenInfo s = backend().Screen();
  const int32_t k = s.k();
  switch (index) {
    case SM_CYCAPTION: return s.captionPx / k;
    case SM_CYFULLSCREEN: return (CurrentGameArea().work.bottom + k - 1) / k - s.captionPx / k;
    default: return 0;
  }
}

uint32_t GetTickCount() { return g_hooks->TickCount(backend()); }
void Sleep(uint32_t ms) { g_hooks->Sleep(backend(), ms); }
void DoEvents() {
  g_hooks->Pump(backend());
  RemakeGoneWindows();
}
// A request to come forward taken by a pump is answered by the next pass, with no wait in
// between; one that comes during the wait, by the pass after it.
void WaitForEvent(uint32_t tickLeftMs) {
  if (TakeForwardRequest()) return;
  g_hooks->WaitForEvent(backend(), tickLeftMs);
  Rescale();
  RemakeGoneWindows();
  TakeForwardRequest();
}
void SleepOnTitle(uint32_t ms) {
  g_hooks->Sleep(backend(), ms);
  backend().TakeNewScale();
  Rescale();
}
void MsgBox(std::string_view text) { backend().MessageBox(text, kAppTitle); }
void End(int code) {
  g_hooks->End(backend(), code);
  std::abort();  // neither a hook nor a backend returns from ending the process
}

RegionHandle ExtCreateRegion(const XForm* xform, uint32_t byteCount, const void* data) {
  if (!g_hooks->CreatingRegion(byteCount, xform)) return nullptr;
  std::optional<RectRegion> r = RectRegion::FromRecord(xform, byteCount, data);
  if (!r || !backend().MayCreateRegion()) return nullptr;
  auto object = std::make_unique<RegionObject>(RegionObject{std::move(*r)});
  RegionObject* h = object.get();
  g_regions.emplace(h, std::move(object));
  return h;
}

// On success the window system owns the region: the handle is spent.
int32_t SetWindowRgn(WindowHandle window, RegionHandle region, bool redraw) {
  g_hooks->ApplyingRegion(redraw);
  if (!window || !window->Native()) return 0;
  if (!region) return window->ApplyOutline(std::nullopt) ? 1 : 0;
  RegionObject* r = Live(region);
  if (!r || !window->ApplyOutline(r->region.Rects())) return 0;
  g_regions.erase(r);
  return 1;
}

bool DeleteObject(RegionHandle region) {
  g_hooks->DeletingRegion();
  return g_regions.erase(region) == 1;
}

bool RectInRegion(RegionHandle region, const Rect* rect) {
  const RegionObject* r = Live(region);
  return r && rect && r->region.Intersects(*rect);
}

const RectRegion* RegionOf(RegionHandle region) {
  const RegionObject* r = Live(region);
  return r ? &r->region : nullptr;
}

size_t LiveRegionCount() { return g_regions.size(); }
void DropAllRegions() { g_regions.clear(); }

}  // namespace plat

// The free operations of the window layer: screen, clock, pump, message box, process end
// and regions, named as the platform calls they stand for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace plat {

class RectRegion;

struct ScreenObject {
  float TwipsPerPixelX() const;
  float TwipsPerPixelY() const;
  Twips Width() const;   // the primary screen, in twips
  Twips Height() const;
};
inline constexpr ScreenObject Screen{};

int32_t GetSystemMetrics(int32_t index);
uint32_t GetTickCount();
void Sleep(uint32_t ms);
void DoEvents();
// Waits for the next event of the program's; sleeps `tickLeftMs` where that cannot be done.
void WaitForEvent(uint32_t tickLeftMs);
// Sleep between two title passes that changed something: a new scale of the desktop is
// taken as in the wait, since a busy title (a window that keeps it raising) may never wait.
void SleepOnTitle(uint32_t ms);
// Requests sent to the program's native windows so far (made, placed, shown, raised,
// shaped, painted, destroyed): a pass that leaves it unchanged changed nothing on screen.
uint64_t ScreenSends();
void MsgBox(std::string_view text);  // OK box captioned with the application's title
[[noreturn]] void End(int code = 0);

// Regions in logical pixels. A region handed to a window belongs to the window system.
RegionHandle ExtCreateRegion(const XForm* xform, uint32_t byteCount, const void* data);
int32_t SetWindowRgn(WindowHandle window, RegionHandle region, bool redraw);
bool DeleteObject(RegionHandle region);
bool RectInRegion(RegionHandle region, const Rect* rect);
// The rectangles of a live region, or null; regions made and neither deleted nor applied.
const RectRegion* RegionOf(RegionHandle region);
size_t LiveRegionCount();
// Drops every live region: a fresh start of the window layer for a test or a tool's next run.
void DropAllRegions();

inline constexpr const char* kAppTitle = "よけよけタロウ";

}  // namespace plat

// The free operations of the window layer: screen, clock, pump, message box, process end
// and regions, named as the platform calls they stand for.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace plat {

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
void MsgBox(std::string_view text);  // OK box captioned with the application's title
[[noreturn]] void End(int code = 0);

RegionHandle ExtCreateRegion(const XForm* xform, uint32_t byteCount, const void* data);
int32_t SetWindowRgn(NativeWindow window, RegionHandle region, bool redraw);
bool DeleteObject(RegionHandle region);
bool RectInRegion(RegionHandle region, const Rect* rect);

inline constexpr const char* kAppTitle = "よけよけタロウ";

}  // namespace plat

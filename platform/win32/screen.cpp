// The screen's scale and size, and the system metrics the floor line is computed from.
#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

// The game takes SM_CYFULLSCREEN + SM_CYCAPTION as the height of the work area (the screen
// less a taskbar). Windows keeps the two in step, but not every system that runs the
// program does: under wine they were seen to give 779 + 19 on a 768-pixel screen, which
// would put the floor below the screen's bottom edge. Where the sum disagrees with the
// work area's height, the full-screen height is taken as whatever makes it agree.
int32_t MendFullScreenHeight(int32_t reported, int32_t caption, int32_t workAreaHeight) {
  if (reported + caption == workAreaHeight) return reported;
  return workAreaHeight - caption;
}

float Win32Backend::TwipsPerPixelX() { return 1440.0f / float(state_->dpiX); }
float Win32Backend::TwipsPerPixelY() { return 1440.0f / float(state_->dpiY); }
int32_t Win32Backend::ScreenWidthPx() { return ::GetSystemMetrics(SM_CXSCREEN); }
int32_t Win32Backend::ScreenHeightPx() { return ::GetSystemMetrics(SM_CYSCREEN); }

int32_t Win32Backend::SystemMetric(int32_t index) {
  const int32_t value = ::GetSystemMetrics(index);
  if (index != SM_CYFULLSCREEN) return value;
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return value;
  return MendFullScreenHeight(value, ::GetSystemMetrics(SM_CYCAPTION), work.bottom - work.top);
}

}  // namespace plat::win32

// The primary monitor and its work area in device pixels, the caption height and the
// scale. The front end computes the floor line from the work area, so what a system
// reports for the full-screen height (wine was seen to give 779 + 19 on a 768-pixel
// screen) plays no part.
#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {

ScreenInfo Win32Backend::Screen() {
  // Read once between two pumps or pauses: a pass moves its sprites at one scale and floor
  // line, and a change comes in with the messages or while the program waits. Under wine
  // each of these metrics re-reads the display configuration (three wine-server round trips
  // a time), and the front end asks for the screen at every move.
  if (state_->screen) return *state_->screen;
  ScreenInfo& s = state_->screen.emplace();
  // The primary monitor's corner is the virtual screen's origin; its work area is its own.
  DesktopFacts& d = state_->desktop;
  const int32_t width = ::GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = ::GetSystemMetrics(SM_CYSCREEN);
  d.primary = {0, 0, width, height};
  const int32_t vx = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int32_t vy = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  d.root = {vx, vy, vx + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            vy + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  if (d.root.right <= d.root.left || d.root.bottom <= d.root.top) d.root = d.primary;
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = {0, 0, width, height};
  d.workArea = Rect{work.left, work.top, work.right, work.bottom};
  s.captionPx = ::GetSystemMetrics(SM_CYCAPTION);
  // The logical 96 dpi of a scaled desktop, each logical pixel k device pixels: the
  // monitor's scale to the nearest whole number, at least 1.
  s.tppX = 15.0f;
  s.tppY = 15.0f;
  s.scale = state_->Scale();
  s.uiScale = state_->dpiY / 96.0;  // the dialog at the monitor's own scale
  return s;
}

}  // namespace plat::win32

namespace plat::win32 {

const DesktopFacts& Win32Backend::Desktop() {
  Screen();  // read afresh with the screen
  return state_->desktop;
}

}  // namespace plat::win32

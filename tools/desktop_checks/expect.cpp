// Reads what the desktop's start exported about its taskbar and its primary monitor.
#include "expect.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace desktop_checks {

std::optional<xh::Box> ParseBox(const char* text) {
  if (!text) return std::nullopt;
  std::istringstream in(text);
  xh::Box b;
  std::string rest;
  // The read into rest has to fail, so a fifth word such as "0 0 80 39 x" makes the text invalid,
  // while trailing blanks do not.
  if (!(in >> b.x >> b.y >> b.w >> b.h) || (in >> rest) || b.w <= 0 || b.h <= 0)
    return std::nullopt;
  return b;
}

std::string BoxText(const xh::Box& b) {
  return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
         std::to_string(b.h);
}

xh::Box Meet(const xh::Box& a, const xh::Box& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Boxes that only touch do not meet: spans 0 to 10 and 10 to 15 give x0 = x1 = 10.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Expected ReadExpected(const probe::ScreenInfo& screen) {
  Expected e;
  e.screen = {0, 0, screen.w, screen.h};
  // Unset and malformed values both fall back to the whole root.
  e.primary = ParseBox(std::getenv("TARO_EXPECT_PRIMARY")).value_or(e.screen);
  const int primaryBottom = e.primary.y + e.primary.h;
  if (const auto told = ParseBox(std::getenv("TARO_EXPECT_TASKBAR"))) {
    e.told = true;
    e.taskbar = told;
    // The bottom edge alone is not enough, since a side dock may reach it too. On a 1920x1080
    // primary at 0,0, a bar "0 1040 1920 40" puts the floor at 1040; a dock "0 0 64 1080" also
    // ends at 1080 but is taller than wide, so the floor stays 1080.
    const bool alongBottom = told->y + told->h == primaryBottom && told->w > told->h;
    e.floor = alongBottom ? told->y : primaryBottom;
    return e;
  }
  e.floor = screen.area.y + screen.area.h;
  if (e.floor < screen.h) e.taskbar = xh::Box{0, e.floor, screen.w, screen.h - e.floor};
  return e;
}

std::string Expected::Text() const {
  return "taskbar " + (taskbar ? BoxText(*taskbar) : std::string("none")) +
         (told ? "" : " (from the work area)") + ", primary " + BoxText(primary) + ", floor " +
         std::to_string(floor);
}

}  // namespace desktop_checks

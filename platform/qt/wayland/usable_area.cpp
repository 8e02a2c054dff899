// Strips of an output outside its usable area, told as struts on the whole screen.
#include "platform/qt/wayland/usable_area.h"

namespace plat::qt::wayland {
namespace {

// Edges may touch, so a usable area equal to its output passes and yields no dock; an empty or
// inverted one fails.
bool Inside(const Rect& in, const Rect& out) {
  return in.left >= out.left && in.top >= out.top && in.right <= out.right &&
         in.bottom <= out.bottom && in.left < in.right && in.top < in.bottom;
}

}  // namespace

std::vector<Dock> DocksOutside(std::span<const OutputArea> areas, const Rect& root) {
  std::vector<Dock> out;
  for (const OutputArea& a : areas) {
    const Rect& o = a.output;
    const Rect& u = a.usable;
    if (!Inside(u, o)) continue;
    if (u.bottom < o.bottom) {
      Dock d{.strut = {}, .frame = {o.left, u.bottom, o.right, o.bottom}};
      // Measured from the root's edge, not the output's: with root bottom 1440, output bottom 1080
      // and usable bottom 1050, the strut is 390 though the frame is 30 high.
      d.strut.bottom = root.bottom - u.bottom;
      d.strut.bottomStartX = o.left;
      // Strut ends are inclusive while a Rect's right is exclusive: an output from 0 to 1920 spans
      // 0 to 1919.
      d.strut.bottomEndX = o.right - 1;
      out.push_back(d);
    }
    if (u.top > o.top) {
      Dock d{.strut = {}, .frame = {o.left, o.top, o.right, u.top}};
      d.strut.top = u.top - root.top;
      d.strut.topStartX = o.left;
      d.strut.topEndX = o.right - 1;
      out.push_back(d);
    }
    // Side frames run the output's full height, so they overlap a top or bottom frame at the
    // corner.
    if (u.left > o.left) {
      Dock d{.strut = {}, .frame = {o.left, o.top, u.left, o.bottom}};
      d.strut.left = u.left - root.left;
      d.strut.leftStartY = o.top;
      d.strut.leftEndY = o.bottom - 1;
      out.push_back(d);
    }
    if (u.right < o.right) {
      Dock d{.strut = {}, .frame = {u.right, o.top, o.right, o.bottom}};
      d.strut.right = root.right - u.right;
      d.strut.rightStartY = o.top;
      d.strut.rightEndY = o.bottom - 1;
      out.push_back(d);
    }
  }
  return out;
}

}  // namespace plat::qt::wayland

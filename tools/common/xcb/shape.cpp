// Shape extension queries.
#include "tools/common/xcb/shape.h"

#include <algorithm>

#include "tools/common/xcb/reply.h"

namespace xh {

// Asks the server for a window's shape rectangles and copies them out of the reply before it is
// freed; AreaInside() then adds up such a list, clipped to a given size.
std::optional<std::vector<xcb_rectangle_t>> ShapeRects(Connection& x, xcb_window_t w,
                                                       xcb_shape_sk_t kind) {
  auto r = Own(xcb_shape_get_rectangles_reply(x.Get(), xcb_shape_get_rectangles(x.Get(), w, kind),
                                              nullptr));
  if (!r) return std::nullopt;
  const xcb_rectangle_t* rs = xcb_shape_get_rectangles_rectangles(r.get());
  return std::vector<xcb_rectangle_t>(rs, rs + xcb_shape_get_rectangles_rectangles_length(r.get()));
}

long AreaInside(const std::vector<xcb_rectangle_t>& rects, int w, int h) {
  long pixels = 0;
  for (const xcb_rectangle_t& r : rects) {
    const int x0 = std::max(0, int(r.x)), y0 = std::max(0, int(r.y));
    const int x1 = std::min(w, r.x + r.width), y1 = std::min(h, r.y + r.height);
    // Without this test a rectangle outside on both axes would have two negative sides and add a
    // positive area.
    if (x1 > x0 && y1 > y0) pixels += long(x1 - x0) * (y1 - y0);
  }
  return pixels;
}

}  // namespace xh

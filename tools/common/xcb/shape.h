// A window's shape as the shape extension keeps it: its rectangles and the area they
// cover inside the window.
#pragma once

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "tools/common/xcb/connection.h"

namespace xh {

// The rectangles of the bounding (or input) shape; nullopt if the window is gone.
std::optional<std::vector<xcb_rectangle_t>> ShapeRects(Connection& x, xcb_window_t w,
                                                       xcb_shape_sk_t kind = XCB_SHAPE_SK_BOUNDING);
// The pixels the rectangles cover inside a window of w x h: the server keeps a shape as
// non-overlapping bands, so their areas add up.
long AreaInside(const std::vector<xcb_rectangle_t>& rects, int w, int h);

}  // namespace xh
